/*
 * Validates account-screen input with whole-text patterns and hand-written scans. It also maps
 * service answer codes to messages and forwards text measurement to NSStringCommon. The identity
 * check trims blanks, then tests length, the province prefix and the birth-date pattern; for 18
 * characters it also tests the computed check character.
 */
#include "Utils/Tools/Helper.h"

#include <array>
#include <utility>

#include "Utils/Tools/IdentityNumber.h"
#include "Utils/Tools/MobileNumber.h"
#include "Utils/Tools/NSStringCommon.h"
#include "Utils/Tools/TextBlanks.h"
#include "Utils/Tools/TextPattern.h"
#include "platform/foundation/DateFormat.h"

namespace {

// Birth-date patterns by length, leap year first.
constexpr const char* kId18Leap =
    R"(^[1-9][0-9]{5}19[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2][0-9]|30)|02(0[1-9]|[1-2][0-9]))[0-9]{3}[0-9Xx]$)";
constexpr const char* kId18 =
    R"(^[1-9][0-9]{5}19[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2][0-9]|30)|02(0[1-9]|1[0-9]|2[0-8]))[0-9]{3}[0-9Xx]$)";
constexpr const char* kId15Leap =
    R"(^[1-9][0-9]{5}[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2][0-9]|30)|02(0[1-9]|[1-2][0-9]))[0-9]{3}$)";
constexpr const char* kId15 =
    R"(^[1-9][0-9]{5}[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2][0-9]|30)|02(0[1-9]|1[0-9]|2[0-8]))[0-9]{3}$)";

bool isAscii(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The platform's leading-number reading of a text ("19ab" -> 19).
int leadingInt(const std::string& text) {
    return Value(text).intValue();
}

// Every year divisible by 4 takes the leap pattern, whose February allows day 29. For example,
// 1988 % 4 == 0, so a date of 19880229 passes; 1987 takes the other pattern, which stops at day
// 28.
bool matchesBirthDate(const std::string& number, int year, const char* leap, const char* other) {
    return TextPattern::matchesWhole(year % 4 == 0 ? leap : other, number, true);
}

}  // namespace

bool Helper::justMobile(const std::string& text) {
    return MobileNumber::isValid(text);
}

bool Helper::justUserName(const std::string& text) {
    return TextPattern::matchesWhole(R"(^[0-9]{6,11}+$)", text);
}

bool Helper::justPassword(const std::string& text) {
    return TextPattern::matchesWhole(R"(^[a-zA-Z0-9]{6,11}+$)", text);
}

bool Helper::isPureInt(const std::string& text) {
    // A trace of "  -12 ": the leading blanks end at 2, the sign moves pos to 3, and the digits
    // run to 5. The trailing skip then reaches the end, so the result is true. "+" alone has no
    // digits and gives false.
    std::size_t pos = TextBlanks::skip(text);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    const std::size_t digitsStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        ++pos;
    }
    if (pos == digitsStart) {
        return false;
    }
    return TextBlanks::skip(text, pos) == text.size();
}

bool Helper::validateIDCardNumber(const std::string& text) {
    const std::string number = TextBlanks::trim(text);
    // Every accepted number is ASCII; this also keeps the byte offsets below honest.
    if (!isAscii(number)) {
        return false;
    }
    if (number.size() != 18 && number.size() != 15) {
        return false;
    }
    if (!IdentityNumber::isProvinceCode(number.substr(0, 2))) {
        return false;
    }

    if (number.size() == 18) {
        // Characters 7 to 10 hold the year; the 18-character patterns also require it to start
        // with "19".
        const int year = leadingInt(number.substr(6, 4));
        if (!matchesBirthDate(number, year, kId18Leap, kId18)) {
            return false;
        }
        // The check character is compared as text, so a lower-case "x" in the last place fails
        // here although the pattern allows it.
        return IdentityNumber::checkCharacter(number) == number.substr(17, 1);
    }
    // Fifteen-character numbers carry only two year digits; for example, "88" reads as 88 and is
    // still tested for divisibility by 4.
    const int year = leadingInt(number.substr(6, 2));
    return matchesBirthDate(number, year, kId15Leap, kId15);
}

bool Helper::justIdentityCard(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    // Checks shape only: 15 or 18 characters, all digits except a last x or X. It does not check
    // the province or the date.
    return TextPattern::matchesWhole(R"(^(\d{14}|\d{17})(\d|[xX])$)", text);
}

bool Helper::justEmail(const std::string& text) {
    return TextPattern::matchesWhole(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})", text);
}

bool Helper::justNickname(const std::string& text) {
    return TextPattern::matchesWhole(R"(^[一-龥]{4,8}$)", text);
}

bool Helper::justCarNo(const std::string& text) {
    // Seven characters: one ideograph, one Latin letter, four letters, digits or underscores, then
    // one more of those or an ideograph.
    return TextPattern::matchesWhole(R"(^[一-龥]{1}[a-zA-Z]{1}[a-zA-Z_0-9]{4}[a-zA-Z_0-9_一-龥]$)",
                                     text);
}

bool Helper::justCarType(const std::string& text) {
    // Its range reaches beyond the nickname pattern's upper bound, so more ideographs pass here.
    return TextPattern::matchesWhole(R"(^[一-鿿]+$)", text);
}

std::optional<std::string> Helper::codeTransToMsgWithCode(const std::string& code) {
    static const std::array<std::pair<const char*, const char*>, 6> kMessages = {{
        {"1001", "已经是好友"},
        {"1002", "已经发过申请,等待用户同意"},
        {"1003", "申请成功"},
        {"4003", "用户没有访问权限"},
        {"4004", "资源不存在"},
        {"4005", "参数缺失"},
    }};
    // A linear scan over six fixed codes that needs an exact text match, so " 1001" gives none.
    for (const auto& [known, message] : kMessages) {
        if (code == known) {
            return std::string(message);
        }
    }
    return std::nullopt;
}

double Helper::widthOfString(const std::string& text, const Font& font, double height) {
    return NSStringCommon::widthByString(text, font, height);
}

double Helper::heightOfString(const std::string& text, const Font& font, double width) {
    return NSStringCommon::heightByString(text, font, width);
}

Value Helper::getTodayDate() {
    // One instant feeds all three parts, so year, month and day cannot straddle midnight.
    const double now = DateFormat::now();
    return Value::dictionary({{"year", DateFormat::format(now, "yyyy")},
                              {"month", DateFormat::format(now, "MM")},
                              {"day", DateFormat::format(now, "dd")}});
}
