#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Font.h"

// Input checks of the account screens, answer-code messages, text measurement.
class Helper {
public:
    // A mainland mobile number: 11 digits in a range in use (MobileNumber).
    static bool justMobile(const std::string& text);
    static bool justUserName(const std::string& text);  // 6 to 11 digits
    static bool justPassword(const std::string& text);  // 6 to 11 ASCII letters or digits
    // One whole number with an optional sign, blanks allowed around it.
    static bool isPureInt(const std::string& text);
    // The resident identity number: 15 or 18 characters, province code, birth date,
    // and for 18 characters the check character (upper-case "X" only).
    static bool validateIDCardNumber(const std::string& text);
    static bool justIdentityCard(const std::string& text);
    static bool justEmail(const std::string& text);
    static bool justNickname(const std::string& text);  // 4 to 8 CJK ideographs
    static bool justCarNo(const std::string& text);
    static bool justCarType(const std::string& text);

    // The message for an answer code ("1001" ...), or none.
    static std::optional<std::string> codeTransToMsgWithCode(const std::string& code);

    static double widthOfString(const std::string& text, const Font& font, double height);
    static double heightOfString(const std::string& text, const Font& font, double width);
    // Today in the device's calendar: "year" ("2016"), "month" ("03"), "day" ("09").
    static Value getTodayDate();
};
