#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/SearchBar.h"
#include "tests/app/social/SocialHarness.h"

// The app signed in as 1001 ("阿强") with the friend screens' answers scripted.
class FriendsHarness : public SocialHarness {
protected:
    void SetUp() override;

    static Value buddy(const Value& id, const Value& nickname);
    // The friends the sample service lists: 1002 南风 (a number), "1003" 老猫.
    static Value friends();
    void answerFriends(const Value& answer) {
        service().answerJson("GET", "/v2/me/friends", answer);
    }
    int loads(const std::string& path) {
        return static_cast<int>(service().requests("GET", path).size());
    }
    // The row's swipe button pressed, as the user would.
    bool swipeAndPress(int row, int section, const std::string& title);
    // Focuses the bar's field by its placeholder, erases its text key by key and
    // types the new text, as the user would.
    bool retype(const SearchBar& bar, const std::string& text);
};
