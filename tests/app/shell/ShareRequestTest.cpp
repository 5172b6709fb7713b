/*
 * Opens share-scheme URLs in the launched app and checks the alerts. A content request shows an OK
 * alert tagged 1000, and a show request lists the decoded title, description, extra info and
 * thumbnail size. Other share URLs and foreign schemes show nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "Utils/Tools/AppConfig.h"
#include "platform/foundation/ValueText.h"
#include "platform/ui/Application.h"
#include "tests/support/AppHarness.h"

class ShareRequestTest : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        launch();
    }

    std::string shareUrl(const std::string& rest) const {
        // The scheme is the share app id, so only these URLs count as the share client's.
        return AppConfig::shareAppId() + "://" + rest;
    }
};

TEST_F(ShareRequestTest, ContentRequestShowsTheTaggedAlert) {
    EXPECT_TRUE(Application::shared().deliverOpenURL(shareUrl("request?kind=get")));
    ASSERT_EQ(alerts().size(), 1u);
    const auto alert = alerts()[0];
    EXPECT_EQ(alert->title(), "微信请求App提供内容");
    EXPECT_FALSE(alert->message().empty());
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
    EXPECT_EQ(alert->tag(), AppDelegate::kContentRequestAlertTag);
    EXPECT_EQ(AppDelegate::kContentRequestAlertTag, 1000);

    EXPECT_TRUE(tap("OK"));
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ShareRequestTest, ShowRequestListsTheMessage) {
    const std::string thumb = ValueText::base64(Bytes{1, 2, 3, 4, 5});
    // Percent escapes are decoded, so id%3D9 shows as id=9, and the thumbnail is reported by its
    // decoded length, 5 bytes.
    EXPECT_TRUE(appDelegate()->application_handleOpenURL(shareUrl(
        "request?kind=show&title=%E8%B5%9B%E4%BA%8B&description=Final%20day&extInfo=id%3D9&thumb=" +
        thumb)));
    ASSERT_EQ(alerts().size(), 1u);
    const auto alert = alerts()[0];
    EXPECT_EQ(alert->title(), "微信请求App显示内容");
    EXPECT_EQ(alert->message(),
              "标题：赛事 \n内容：Final day \n附带信息：id=9 \n缩略图:5 bytes\n\n");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
    // A show alert does not take the content-request tag.
    EXPECT_NE(alert->tag(), 1000);
}

TEST_F(ShareRequestTest, OtherUrlsShowNothing) {
    struct Case {
        std::string url;
        bool handled;
    };
    // Share-scheme URLs report handled even without an alert; other schemes report not handled.
    const Case cases[] = {
        {shareUrl("request?kind=other"), true},
        {shareUrl("response?errCode=0"), true},
        {"http://example.com/request?kind=get", false},
        {"otherapp://request?kind=get", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Application::shared().deliverOpenURL(c.url), c.handled) << c.url;
        EXPECT_TRUE(alerts().empty()) << c.url;
    }
}
