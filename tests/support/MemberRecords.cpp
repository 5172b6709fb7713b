/*
 * Writes whole account records so that tests start from a signed-in or signed-out member, and
 * builds the request fields that name member 1001 to the fake service. Each record helper replaces
 * the stored record through writeWhole and asserts that the write succeeded.
 */
#include "tests/support/MemberRecords.h"

#include <gtest/gtest.h>

void signInAs(const std::string& memberId, const AccountRecord::Entries& extra) {
    AccountRecord::Entries entries{{"memberId", memberId},  {"token", "tok"},
                                   {"isON", "ON"},          {"cellPhone", "13800138000"},
                                   {"passWord", "secret1"}, {"easemobUsername", "u"},
                                   {"easemobPassword", "p"}};
    // The extras are appended rather than merged, so a key already in the standard set is listed
    // twice.
    entries.insert(entries.end(), extra.begin(), extra.end());
    // ASSERT_TRUE only returns from this helper; the calling test keeps running unless it checks
    // for a fatal failure.
    ASSERT_TRUE(AccountRecord::writeWhole(entries));
}

void signInAsBo() {
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"cellPhone", "13800138000"},
        {"token", "tok-42"},
        {"passWord", "secret1"},
        {"memberId", "42"},
        {"isON", "ON"},
        {"name", "Bo"},
        {"realName", ""},
        {"cardId", ""},
    }));
}

void signInWithEmptyPlace(const std::string& memberId) {
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"memberId", memberId}, {"token", "tok"}, {"isON", "ON"}, {"lat", ""}, {"lon", ""}}));
}

void signedOutElsewhere(const std::string& memberId) {
    // isON is "off" while the id and token stay, so the record reads as signed out without being
    // emptied.
    ASSERT_TRUE(AccountRecord::writeWhole(
        AccountRecord::Entries{{"memberId", memberId}, {"token", "tok"}, {"isON", "off"}}));
}

NameValueList memberFields(NameValueList own) {
    NameValueList fields{{"userId", "1001"}, {"accessToken", "tok"}};
    // Member fields come first and the request's own fields follow, so duplicates keep both
    // entries.
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}
