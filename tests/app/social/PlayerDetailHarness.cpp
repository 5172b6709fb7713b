/*
 * Builds the scripted member 2001 and opens its page for the player-page tests. memberRecord
 * returns two game accounts, five photos with ids 301 to 305, and "following" set to "1". signInAs
 * writes the account record with a token, startOnce launches the tab app, and open scripts the
 * member's GET, then pushes a PlayerDetailViewController on the home stack and runs the app until
 * idle, or only its pending work.
 */
#include "tests/app/social/PlayerDetailHarness.h"

#include "Utils/Tools/AccountRecord.h"
#include "platform/ui/NavigationController.h"

Value PlayerDetailHarness::memberRecord() {
    Value accounts = Value::array();
    // One account per server; the accountName joins "召唤师" and the server name, for example
    // "召唤师艾欧尼亚".
    for (const char* server : {"艾欧尼亚", "黑色玫瑰"}) {
        accounts.append(Value::dictionary({{"accountName", std::string("召唤师") + server},
                                           {"gameName", "英雄联盟"},
                                           {"gameServerName", server},
                                           {"gameThumbnailUrl", ""}}));
    }
    Value imgs = Value::array();
    for (int i = 1; i <= 5; ++i) {
        // The ids run from 301 to 305 and the URLs from photo-1 to photo-5, so the third photo has
        // id 303.
        imgs.append(Value::dictionary({{"imgId", 300 + i},
                                       {"imgUrl", "/pictures/photo-" + std::to_string(i) + ".png"},
                                       {"imgThubnailUrl", ""}}));
    }
    // The record mixes types: memberId and fans are numbers, followings and following are strings.
    return Value::dictionary({{"memberId", 2001},
                              {"nickname", "风行者"},
                              {"avatar", ""},
                              {"gender", "m"},
                              {"fans", 12},
                              {"followings", "3"},
                              {"following", "1"},
                              {"accounts", accounts},
                              {"imgs", imgs}});
}

void PlayerDetailHarness::signInAs(const std::string& memberId) {
    // Fails the calling test at once if the account record cannot be written.
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"memberId", memberId},
                                                                 {"token", "tok"},
                                                                 {"rcToken", "rc-1"},
                                                                 {"isON", "ON"},
                                                                 {"lat", ""},
                                                                 {"lon", ""}}));
}

void PlayerDetailHarness::startOnce() {
    // A located home asks nothing when it shows again after a page is popped.
    launcher.startOnce("31.23,121.47", TabLauncher::Notice::Keep);
}

// id is put into the GET path and set on the page. fromBook is set only when it is not empty.
std::shared_ptr<PlayerDetailViewController> PlayerDetailHarness::open(const Value& record,
                                                                      const std::string& id,
                                                                      const std::string& fromBook,
                                                                      bool settleAfter) {
    // A missing record scripts no answer, so the test can script, hold or drop the member GET
    // itself beforehand.
    if (!record.isMissing())
        service().answerJson("GET", "/v2/members/" + id, answerOf(record));
    startOnce();
    auto page = std::make_shared<PlayerDetailViewController>();
    page->setMember(id);
    if (!fromBook.empty())
        page->setFromBook(fromBook);
    page->setHidesBottomBarWhenPushed(true);
    stack().pushViewController(page, true);
    // Without settling, a held answer stays unanswered, so a test can check the page before the
    // data arrives.
    if (settleAfter)
        settle();
    else
        runPending();
    return page;
}

// Visits every "empty_remind" image under the page's view, skips hidden ones, and reports a
// failure if more than one is visible. It returns the last visible one, or null if none is.
ImageViewPtr PlayerDetailHarness::shownEmptyPicture(PlayerDetailViewController& page) {
    ImageViewPtr shown;
    for (const auto& image : imagesNamed(page.view(), "empty_remind")) {
        if (image->isHidden())
            continue;
        if (shown)
            ADD_FAILURE() << "two empty pictures show";
        shown = image;
    }
    return shown;
}
