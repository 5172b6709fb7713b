/*
 * Tests the team-request detail screen from end to end: each test opens the messages list, taps
 * its second request row and checks the detail screen against canned service answers. SetUp stubs
 * the message lists, the detail GET for request 502 and a successful handle POST. A test that
 * needs a different answer replaces or drops it before opening the screen. The checks cover where
 * the loaded texts land and whether they can be read, what a failed load leaves behind, which
 * decision each button posts and when the screen pops, the toast on a transport failure, and how
 * an id holding a slash is escaped.
 */
#include <string>
#include <vector>

#include "platform/host/VisibleTree.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "social/AppMessDetailViewController.h"
#include "social/SystemViewController.h"
#include "tests/app/social/SocialHarness.h"

namespace {

class RequestDetailTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        answerMessageScreens();
        // Answers the detail load for id 502, which is the second row that answerMessageScreens
        // lists and the row openDetail taps.
        service().answerJson(
            "GET", "/v2/teamRequests/502",
            envelope(Value::dictionary({{"memberNickname", "白虎队长"},
                                        {"requestOption", "打野"},
                                        {"requestDate", "2026-12-11 09:30:00"},
                                        {"requestBody", "看了你的战绩，欢迎加入"},
                                        {"requestTitle", "白虎战队 邀请你入队"}})));
        // The default decision answer is the code "1" as a string, which the button test shows
        // pops the screen just as the integer 1 does.
        answerHandle("1", "处理成功");
    }
    // Replaces the stubbed POST answer, and its msg becomes the toast the tests expect.
    void answerHandle(const Value& code, const std::string& msg) {
        service().answerJson("POST", "/v2/teamRequests/handle",
                             Value::dictionary({{"code", code}, {"msg", msg}}));
    }
    // The messages screen, then the detail of its second request.
    std::shared_ptr<AppMessDetailViewController> openDetail() {
        list = push<SystemViewController>();
        // Returns null when row 1 cannot be tapped, so callers must ASSERT_TRUE the result before
        // they use it.
        if (!tapRow(1))
            return nullptr;
        settle();
        return topScreenAs<AppMessDetailViewController>();
    }
    // Success when a label on screen has the room to show the text whole at its own
    // font size (a narrower one shrinks or cuts it), clear of every other text.
    ::testing::AssertionResult readableInFull(const std::string& text) {
        // Lays out first, so the visible frames read from the tree match the current texts.
        window()->layoutTree();
        const VisibleTree tree(*window());
        for (const auto& node : tree.nodes()) {
            auto* label = dynamic_cast<Label*>(node.view.get());
            if (!label || !node.onScreen() || label->text() != text)
                continue;
            // This is the width the text takes on one line at the label's own font. A visible
            // width below it means the label shrinks or cuts the text.
            const double needed = TextMeasure::boundingSize(text, label->font()).width;
            if (node.visible.width() < needed)
                return ::testing::AssertionFailure() << "\"" << text << "\" needs " << needed
                                                     << " points, has " << node.visible.width();
            // Any other on-screen label with text whose visible rect meets this one fails the
            // check.
            for (const auto& other : tree.nodes()) {
                auto* near = dynamic_cast<Label*>(other.view.get());
                if (!near || near == label || near->text().empty() || !other.onScreen())
                    continue;
                if (!VisibleTree::intersection(other.visible, node.visible).isEmpty())
                    return ::testing::AssertionFailure()
                           << "\"" << text << "\" lies under \"" << near->text() << "\"";
            }
            // Only the first matching on-screen label is judged, and later labels with the same
            // text are not checked.
            return ::testing::AssertionSuccess();
        }
        // When no label shows the text, the failure carries dump() so the screen's contents can be
        // read.
        return ::testing::AssertionFailure() << "\"" << text << "\" not on screen\n" << dump();
    }
    std::shared_ptr<SystemViewController> list;
};

TEST_F(RequestDetailTest, TheLoadedRequestShowsInItsPlacesWithThePictureOfTheRow) {
    auto detail = openDetail();
    ASSERT_TRUE(detail);
    // The load sends the signed-in member's id and token as query parameters.
    const RecordedRequest load = last("GET", "/v2/teamRequests/502");
    EXPECT_EQ(load.query("userId"), "1001");
    EXPECT_EQ(load.query("accessToken"), "tok");
    EXPECT_EQ(detail->nickname->text(), "白虎队长");
    EXPECT_EQ(detail->titleLabel->text(), "白虎战队 邀请你入队");
    EXPECT_EQ(detail->timeLabel->text(), "2026-12-11 09:30:00");
    EXPECT_TRUE(readableInFull("2026-12-11 09:30:00"));
    EXPECT_EQ(detail->goodLabel->text(), "打野");
    EXPECT_EQ(detail->contentLabel->text(), "看了你的战绩，欢迎加入");
    // Compares the y of the containers, not of the labels, so the content block must sit below the
    // option block.
    EXPECT_GT(detail->contentLabel->superview()->frame().y(),
              detail->goodLabel->superview()->frame().y());
    // None of these sample texts may stay on screen once the request has loaded.
    for (const char* sample : {"邀请你加入>>战队", "5:00", "中单", "500000"})
        EXPECT_FALSE(findText(sample)) << sample;
    EXPECT_TRUE(expectText("积分"));
    // The picture is the thumbnail URL that request() built for id 502, the same picture the row
    // showed.
    EXPECT_EQ(detail->imgV->imageUrl(), "http://127.0.0.1:1/p502.png");
    EXPECT_FALSE(spinnerShowing(*detail));
}

// When the load is dropped, the nickname keeps "昵称", the title stays empty and the spinner is
// still taken down.
TEST_F(RequestDetailTest, AFailedLoadKeepsTheFirstTexts) {
    service().drop("GET", "/v2/teamRequests/502");
    auto detail = openDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->nickname->text(), "昵称");
    EXPECT_EQ(detail->titleLabel->text(), "");
    EXPECT_FALSE(spinnerShowing(*detail));
}

TEST_F(RequestDetailTest, EachButtonPostsItsDecisionAndOnlyOnePops) {
    struct Case {
        const char* button;
        const char* op;
        Value code;
        bool pops;
    };
    // The codes are the string "1", the integer 1 and two other strings. Only the two forms of 1
    // pop the screen, and in every case the answer's msg is the only toast.
    const Case cases[] = {{"同意", "accept", "1", true},
                          {"拒绝", "refuse", 1, true},
                          {"同意", "accept", "0", false},
                          {"拒绝", "refuse", "4003", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.code.description());
        // The msg is "消息" plus the code text, so the code "4003" gives the toast "消息4003".
        answerHandle(c.code, "消息" + c.code.text());
        auto detail = openDetail();
        ASSERT_TRUE(detail);
        ASSERT_TRUE(tap(c.button));
        answerNow();
        const RecordedRequest post = last("POST", "/v2/teamRequests/handle");
        EXPECT_EQ(post.field("op"), c.op);
        EXPECT_EQ(post.field("requestId"), "502");
        EXPECT_EQ(post.field("userId"), "1001");
        EXPECT_EQ(post.field("accessToken"), "tok");
        // The screen's handle() reports the op that was just posted.
        EXPECT_EQ(detail->handle(), c.op);
        EXPECT_EQ(toasts(), std::vector<std::string>{"消息" + c.code.text()});
        if (c.pops) {
            // The last change on the stack must be a pop back to SystemViewController.
            EXPECT_EQ(lastMove(), popped("SystemViewController"));
        } else {
            EXPECT_EQ(topScreen(), detail);
        }
        EXPECT_FALSE(spinnerShowing(*detail));
        settle();
        // Returns to the root without animation, so the next case starts again from the home
        // screen.
        homeStack().popToRootViewController(false);
        settle();
    }
}

// A dropped POST leaves the detail screen on top and shows the generic failure toast.
TEST_F(RequestDetailTest, ATransportFailureStaysWithTheServiceFailureToast) {
    service().drop("POST", "/v2/teamRequests/handle");
    auto detail = openDetail();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(tap("拒绝"));
    answerNow();
    EXPECT_EQ(topScreen(), detail);
    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    EXPECT_FALSE(spinnerShowing(*detail));
}

TEST_F(RequestDetailTest, AnIdHoldingASlashStaysOneSegment) {
    // A single row whose id is "a/b" replaces the list, so row 0 is that request.
    service().answerJson("GET", "/v2/teamRequests",
                         envelope(Value::array({request("a/b", "斜杠", "0")})));
    push<SystemViewController>();
    ASSERT_TRUE(tapRow(0));
    settle();
    bool found = false;
    for (const auto& request : service().requests())
        found |= request.target.rfind("/v2/teamRequests/a%2Fb?", 0) == 0;
    EXPECT_TRUE(found);
}

}  // namespace
