#pragma once

#include <memory>
#include <string>
#include <vector>

#include "social/PlayerDetailViewController.h"
#include "tests/app/clubs/ClubDetailTest.h"

// The app with a player page pushed on the home stack, against a scripted member.
class PlayerDetailHarness : public ClubDetailTest {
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
    // Image views under the view showing the picture, hidden or not.
    static std::vector<ImageViewPtr> imagesNamed(const ViewPtr& view, const std::string& name);
    // The one empty picture that shows, or none.
    static ImageViewPtr shownEmptyPicture(PlayerDetailViewController& page);
    NavigationController& stack() { return homeStack(); }

protected:
    void SetUp() override {
        ClubDetailTest::SetUp();
        m_launched = false;
    }

private:
    bool m_launched = false;
};
