/*
 * Gives the QQ editor its check and its sent text: text failing Helper::isPureInt is refused with
 * a hint, and what is sent is trimmed.
 */
#include "profile/QQViewController.h"

#include "Utils/Tools/Helper.h"
#include "Utils/Tools/TextBlanks.h"

std::optional<std::string> QQViewController::refusal(const std::string& text) const {
    if (!Helper::isPureInt(text))
        return "请输入正确的QQ号";
    return std::nullopt;
}

std::string QQViewController::sentText(const std::string& text) const {
    return TextBlanks::trim(text);
}
