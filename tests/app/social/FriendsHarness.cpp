#include "tests/app/social/FriendsHarness.h"

#include <functional>

#include "Utils/Tools/AccountRecord.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"

void FriendsHarness::SetUp() {
    MyTeamsHarness::SetUp();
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

std::vector<std::string> FriendsHarness::labelTexts(const ViewPtr& view) {
    std::vector<std::string> texts;
    std::function<void(const ViewPtr&)> walk = [&](const ViewPtr& each) {
        if (each->isHidden())
            return;
        if (auto label = std::dynamic_pointer_cast<Label>(each))
            texts.push_back(label->text());
        for (const auto& child : each->subviews())
            walk(child);
    };
    if (view)
        walk(view);
    return texts;
}

void FriendsHarness::answerNow() {
    RunLoop::main().settle(0);
}

bool FriendsHarness::swipeAndPress(int row, int section, const std::string& title) {
    return driver().swipeRow(row, section) && tap(title);
}

bool FriendsHarness::retype(const SearchBar& bar, const std::string& text) {
    if (!focus(bar.placeholder()))
        return false;
    while (!bar.text().empty()) {
        const std::string before = bar.text();
        window()->deleteBackward();
        runPending();
        if (bar.text() == before)
            return false;
    }
    return type(text);
}
