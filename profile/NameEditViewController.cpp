/*
 * Refuses only the empty nickname; any other text, even spaces, passes.
 */
#include "profile/NameEditViewController.h"

std::optional<std::string> NameEditViewController::refusal(const std::string& text) const {
    if (text.empty())
        return "昵称不能为空";
    return std::nullopt;
}
