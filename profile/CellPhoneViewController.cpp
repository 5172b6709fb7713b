/*
 * Refuses any text that Helper::justMobile rejects, asking for a correct mobile number.
 */
#include "profile/CellPhoneViewController.h"

#include "Utils/Tools/Helper.h"

std::optional<std::string> CellPhoneViewController::refusal(const std::string& text) const {
    if (!Helper::justMobile(text))
        return "请输入正确的手机号码";
    return std::nullopt;
}
