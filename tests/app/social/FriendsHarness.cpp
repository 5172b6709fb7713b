/*
 * Sets up the friend screens' fixture: after the social setup it writes a signed-in account record
 * for 1001 and scripts the friends list. It also supplies builders for buddy entries and helpers
 * for swipe actions and retyping a search bar.
 */
#include "tests/app/social/FriendsHarness.h"

#include "Utils/Tools/AccountRecord.h"

void FriendsHarness::SetUp() {
    SocialHarness::SetUp();
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}, {"name", "阿强"}}));
    answerFriends(envelope(friends()));
}

Value FriendsHarness::buddy(const Value& id, const Value& nickname) {
    return Value::dictionary(
        {{"memberId", id}, {"nickname", nickname}, {"avatarUrl", ""}, {"easemobUsername", "e"}});
}

Value FriendsHarness::friends() {
    return Value::array({buddy(1002, "南风"), buddy("1003", "老猫")});
}

bool FriendsHarness::swipeAndPress(int row, int section, const std::string& title) {
    return driver().swipeRow(row, section) && tap(title);
}

bool FriendsHarness::retype(const SearchBar& bar, const std::string& text) {
    if (!focus(bar.placeholder()))
        return false;
    // Erases one character per pass and returns false if a delete leaves the text unchanged, so a
    // field that ignores deletes cannot loop forever.
    while (!bar.text().empty()) {
        const std::string before = bar.text();
        window()->deleteBackward();
        runPending();
        if (bar.text() == before)
            return false;
    }
    return type(text);
}
