#pragma once

#include <memory>
#include <string>
#include <vector>

#include "social/PlayerDetailViewController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// The app with a player page pushed on the home stack, against a scripted member.
class PlayerDetailHarness : public AppHarness {
public:
    // Member 2001: two game accounts, five photos, followed by the viewer.
    static Value memberRecord();
    static Value answerOf(const Value& record) {
        return Value::dictionary({{"code", "1"}, {"data", record}});
    }

    // A signed-in member with a chat token, so the chat client connects at launch.
    void signInAs(const std::string& memberId);
    // Launches once; scripts "/v2/members/<id>" with the record unless it is missing.
    void startOnce();
    std::shared_ptr<PlayerDetailViewController> open(const Value& record,
                                                     const std::string& id = "2001",
                                                     const std::string& fromBook = "",
                                                     bool settleAfter = true);
    // The one empty picture that shows, or none.
    static ImageViewPtr shownEmptyPicture(PlayerDetailViewController& page);
    NavigationController& stack() { return launcher.homeStack(); }
    void tapView(const ViewPtr& view) { ::tapView(*this, view); }

protected:
    void SetUp() override {
        AppHarness::SetUp();
        launcher.prepare();
    }

    TabLauncher launcher{*this};
};
