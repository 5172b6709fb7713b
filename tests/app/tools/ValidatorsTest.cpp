/*
 * Table-driven checks of the string validators in Helper and NSStringCommon: mobile numbers, user
 * names, passwords, integers, and ID card numbers in 18- and 15-character forms. They also cover
 * e-mail, nickname, car plate and car type patterns, and the mapping from server codes to
 * messages. expectAll runs every case and names the function and text on failure. The mobile table
 * is shared by Helper::justMobile and NSStringCommon::isValidPhoneNumber, so both must accept and
 * refuse the same numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Utils/Tools/Helper.h"
#include "Utils/Tools/NSStringCommon.h"

namespace {

// One input and whether the validator must accept it.
struct Case {
    std::string text;
    bool expected;
};

// Takes any callable, so static member functions pass straight in; a failing case does not stop
// the rest.
void expectAll(const char* name, const std::function<bool(const std::string&)>& check,
               const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        // The text is quoted so leading blanks and trailing newlines show in the failure message.
        EXPECT_EQ(check(c.text), c.expected) << name << "(\"" << c.text << "\")";
    }
}

// Every screen that asks for a mobile number checks it by one rule: digits only, in
// the ranges in use, 154 and 170 refused. Beside the ranges taken, their
// neighbours that are not: 143 and 144 below 145, 161, 163 and 164 around 162 and
// 165, 168 above 167.
const std::vector<Case> kMobileCases = {{"13812345678", true},
                                        {"13012345678", true},
                                        {"13412345678", true},
                                        {"14512345678", true},
                                        {"14712345678", true},
                                        {"14912345678", true},
                                        {"15012345678", true},
                                        {"15912345678", true},
                                        {"16212345678", true},
                                        {"16612345678", true},
                                        {"17112345678", true},
                                        {"17312345678", true},
                                        {"17812345678", true},
                                        {"18012345678", true},
                                        {"18412345678", true},
                                        {"19012345678", true},
                                        {"19212345678", true},
                                        {"19912345678", true},
                                        {"18,12345678", false},
                                        {"15,12345678", false},
                                        {"1381234,678", false},
                                        {"15412345678", false},
                                        {"17012345678", false},
                                        {"17912345678", false},
                                        {"19412345678", false},
                                        {"14012345678", false},
                                        {"16012345678", false},
                                        {"14312345678", false},
                                        {"14412345678", false},
                                        {"14400000000", false},
                                        {"16112345678", false},
                                        {"16312345678", false},
                                        {"16399999999", false},
                                        {"16412345678", false},
                                        {"16812345678", false},
                                        {"16512345678", true},
                                        {"16712345678", true},
                                        {"12012345678", false},
                                        {"23812345678", false},
                                        {"1381234567", false},
                                        {"138123456789", false},
                                        {"13812345678\n", false},
                                        {" 13812345678", false},
                                        {"1381234567８", false},  // full-width digit
                                        {"", false}};

}  // namespace

// Exactly 11 ASCII digits with nothing around them: a trailing newline, a leading space or a
// full-width digit all fail.
TEST(HelperValidators, JustMobile) {
    expectAll("justMobile", Helper::justMobile, kMobileCases);
}

// User names are 6 to 11 ASCII digits: 5 and 12 digits fail, as do a letter and full-width digits.
TEST(HelperValidators, JustUserNameAndPassword) {
    expectAll("justUserName", Helper::justUserName,
              {{"12345", false},
               {"123456", true},
               {"12345678901", true},
               {"123456789012", false},
               {"12345a", false},
               {"１２３４５６", false},
               {"", false}});
    // Passwords are 6 to 11 ASCII letters or digits; underscore, space, accented and CJK
    // characters fail.
    expectAll("justPassword", Helper::justPassword,
              {{"abc123", true},
               {"ABCdef", true},
               {"abcdefghijk", true},
               {"abc12", false},
               {"abcdefghijkl", false},
               {"abc_123", false},
               {"abc 123", false},
               {"ábc123", false},
               {"密码abc123", false},
               {"", false}});
}

// A sign and blanks around the number, ideographic spaces included, are allowed; blanks inside,
// even between sign and digits, are not. Twenty digits pass, so the check is on form, not on
// fitting an int.
TEST(HelperValidators, IsPureInt) {
    expectAll("isPureInt", Helper::isPureInt,
              {{"123", true},
               {"-7", true},
               {"+7", true},
               {" 42 ", true},
               {"\t12\n", true},
               {"　12　", true},  // ideographic spaces are blanks too
               {"99999999999999999999", true},
               {"1.5", false},
               {"12a", false},
               {"1 2", false},
               {"- 1", false},
               {"-", false},
               {" ", false},
               {"", false}});
}

// The 18-character form needs an upper-case X as check character, a known province prefix, a real
// birth date and a year before 2000. Any year divisible by 4 counts as leap, so 1900-02-29 passes.
// The 15-character form carries a two-digit year: '80 allows Feb 29, '81 does not. Surrounding
// blanks are trimmed, but a full-width digit fails.
TEST(HelperValidators, ValidateIdCardNumber) {
    expectAll("validateIDCardNumber", Helper::validateIDCardNumber,
              {{"11010519491231002X", true},
               {"440300199003071234", true},
               {"310115198802294565", true},     // Feb 29 of a leap year
               {"320102190002291116", true},     // 1900 counts as leap: divisible by 4
               {" 11010519491231002X\n", true},  // blanks trimmed
               {"11010519491231002x", false},    // lower-case x fails the check
               {"110105200001010016", false},    // born 2000 or later
               {"310115198902294562", false},    // Feb 29 of a common year
               {"110105194913010029", false},    // month 13
               {"110105198501011235", false},    // wrong check character
               {"990105198501011234", false},    // no such province
               {"1101051949123100２X", false},   // non-ASCII digit
               {"110105800229123", true},        // 15: Feb 29, '80
               {"110105491231002", true},
               {"110105810229123", false},  // 15: Feb 29, '81
               {"11010549123100", false},
               {"", false}});
}

// Pattern-only checks looser than validateIDCardNumber: justIdentityCard accepts a lower-case x
// and fails only on length here. Nicknames fail at two CJK characters, at nine, and when Latin
// letters are mixed in. A plate may end in a CJK character; car type accepts CJK text only and
// refuses empty.
TEST(HelperValidators, UncalledPatterns) {
    expectAll("justIdentityCard", Helper::justIdentityCard,
              {{"110105491231002", true},
               {"11010519491231002x", true},
               {"1101051949123100", false},
               {"", false}});
    expectAll("justEmail", Helper::justEmail,
              {{"a.b@example.com", true},
               {"A_1%x+y@sub-d.example.museum", false},  // top-level part over 4 letters
               {"no-at.example.com", false},
               {"x@y.c", false}});
    expectAll("justNickname", Helper::justNickname,
              {{"电竞玩家", true},
               {"一二三四五六七八", true},
               {"电竞", false},
               {"电竞ab", false},
               {"一二三四五六七八九", false}});
    expectAll("justCarNo", Helper::justCarNo,
              {{"沪A12345", true}, {"沪A1234学", true}, {"沪112345", false}});
    expectAll("justCarType", Helper::justCarType, {{"轿车", true}, {"SUV", false}, {"", false}});
}

TEST(NSStringCommonValidators, IsValidPhoneNumber) {
    // Reuses the table from Helper::justMobile, so any difference between the two phone checks
    // fails here.
    expectAll("isValidPhoneNumber", NSStringCommon::isValidPhoneNumber, kMobileCases);
}

TEST(NSStringCommonValidators, IsValidPersonId) {
    // The 15-character form is widened with "19" and a computed check character, then checked like
    // an 18-character one; Feb 30 and Feb 29 of a common year fail, as do lower-case x and other
    // letters.
    expectAll("isValidPersonID", NSStringCommon::isValidPersonID,
              {{"11010519491231002X", true},
               {"110105491231002", true},  // widened with "19" and its check character
               {"440300199003071234", true},
               {"11010519491231002x", false},
               {"11010519491231002A", false},
               {"110105490230002", false},     // Feb 30
               {"110105198902290000", false},  // Feb 29 of a common year
               {"990105198501011234", false},
               {"1101051949123100", false},
               {"", false}});
    // areaCode takes a two-digit prefix: "91" passes, "10" does not.
    EXPECT_TRUE(NSStringCommon::areaCode("91"));
    EXPECT_FALSE(NSStringCommon::areaCode("10"));
}

TEST(HelperCodes, CodeTransToMsgWithCode) {
    // Only the six listed codes have messages; every other input gives nullopt.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"1001", "已经是好友"},  {"1002", "已经发过申请,等待用户同意"},
        {"1003", "申请成功"},    {"4003", "用户没有访问权限"},
        {"4004", "资源不存在"},  {"4005", "参数缺失"},
        {"1", std::nullopt},     {"-2", std::nullopt},
        {"10010", std::nullopt}, {" 1001", std::nullopt},
        {"", std::nullopt},      {"(null)", std::nullopt},
    };
    // Matching is on the exact string: a leading space, an extra digit, the text "(null)" and an
    // empty code all give nullopt.
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(Helper::codeTransToMsgWithCode(code), message) << code;
    }
}
