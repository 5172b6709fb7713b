#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "tests/support/AppHarness.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// The app on the home tab, signed in as 1001, with the social screens pushed on the
// home stack.
class SocialHarness : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        launcher.prepare();
        signInAs("1001");
    }

    NavigationController& homeStack() { return launcher.homeStack(); }
    // Launches (once), pushes the screen animated and lets its loads land.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) {
        return launcher.pushOnHome(std::move(screen));
    }
    RecordedRequest last(const std::string& method, const std::string& path) {
        return lastRequest(service(), method, path);
    }
    int loads(const std::string& path) {
        return static_cast<int>(service().requests("GET", path).size());
    }
    std::optional<NavigationController::StackChange> lastMove() { return homeStack().lastChange(); }
    void tapView(const ViewPtr& view) { ::tapView(*this, view); }

    // The friend screens: the member is "阿强" and the service lists friends() of
    // FriendAnswers.h.
    void answerFriendScreens();
    void answerFriends(const Value& answer) {
        service().answerJson("GET", "/v2/me/friends", answer);
    }
    // The row's swipe button pressed, as the user would.
    bool swipeAndPress(int row, int section, const std::string& title);
    // Focuses the bar's field by its placeholder, erases its text key by key and
    // types the new text, as the user would.
    bool retype(const SearchBar& bar, const std::string& text);

    // The message screens: two team requests, two promotions, two system messages.
    void answerMessageScreens();
    static Value request(const Value& id, const std::string& title, const Value& read);
    static Value promotion(const std::string& name, const std::string& slug);
    static Value systemMessage(const std::string& title, const std::string& body);
    static LabelPtr labelShowing(const ViewPtr& view, const std::string& text);

    TabLauncher launcher{*this};
};
