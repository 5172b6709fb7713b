/*
 * Checks the awards page and the description page together, since both must wrap a given text in
 * one fixed HTML template and resolve it against the service's "/v2" base. Each test loops over
 * both pages through open(), which pushes the chosen screen, lets its loads settle and returns its
 * web view. After each pass the test goes back and waits out the transition, so the next push
 * starts from the same stack.
 */
#include <gtest/gtest.h>

#include "events/DescribeViewController.h"
#include "events/PrizeViewController.h"
#include "tests/app/events/DescribeViewControllerTestApi.h"
#include "tests/app/events/EventScreensHarness.h"
#include "tests/app/events/PrizeViewControllerTestApi.h"
#include "tests/support/RefusedPage.h"

namespace {

// kTemplateHead + text + kTemplateTail is the exact HTML each page must load. With no text, the
// two halves meet directly.
constexpr const char* kTemplateHead =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Document</title>"
    "</head><body>";
constexpr const char* kTemplateTail = "</body></html>";

class EventPagesTest : public EventScreensHarness {
protected:
    // Opens the awards or the description page for the text.
    WebViewPtr open(bool awards, const Value& text) {
        if (awards) {
            auto page = makeScreen<PrizeViewController>();
            page->setAwards(text);
            push(page);
            settle();
            return PrizeViewControllerTestApi(*page).webView();
        }
        auto page = makeScreen<DescribeViewController>();
        page->setContent(text);
        push(page);
        settle();
        return DescribeViewControllerTestApi(*page).webView();
    }
};

TEST_F(EventPagesTest, TheTextFillsTheFixedPageAndResolvesAgainstTheServiceBase) {
    // The image gets a 200 answer with an empty body so its request can be awaited by path.
    service().answer("GET", "/imgs/cup.png", 200, std::string(), "image/png");
    const std::string fragment =
        "<h1>奖项设置</h1><p>冠军 <b>5000</b> 元 %@</p><img src=\"imgs/cup.png\">";
    for (const bool awards : {true, false}) {
        SCOPED_TRACE(awards ? "awards" : "description");
        // Clearing at the top of each pass means the awaited image request must come from the page
        // opened in this pass.
        service().clear();
        auto web = open(awards, fragment);
        ASSERT_TRUE(web);
        EXPECT_EQ(topScreen()->title(), "赛事详情");
        EXPECT_EQ(topScreen()->view()->backgroundColor(), Color::white());
        // The web view fills the 375-point width and the height less 64.
        EXPECT_EQ(web->frame(), (Rect{0, 0, 375, 667 - 64}));
        EXPECT_EQ(web->loadedHTML(), kTemplateHead + fragment + kTemplateTail);
        EXPECT_EQ(web->baseURL(), service().url("/v2"));
        EXPECT_EQ(web->title(), "Document");
        // The "%@" must reach the page text literally, so the fragment goes into the page as-is
        // and is not used as a format.
        EXPECT_NE(web->pageText().find("冠军 5000 元 %@"), std::string::npos) << web->pageText();
        EXPECT_EQ(web->pageText().find("<b>"), std::string::npos) << "markup is not shown";
        // A relative path replaces the base's last segment "v2".
        EXPECT_TRUE(service().waitForRequests("GET", "/imgs/cup.png"));
        EXPECT_TRUE(service().requests("GET", "/v2/imgs/cup.png").empty());
        ASSERT_TRUE(back());
        advance(ViewController::transitionDuration);
    }
}

// A text whose page is refused (it would take too long to lay out) says so where the
// page would have been, on the awards and on the description.
TEST_F(EventPagesTest, ATextWhosePageIsRefusedSaysSo) {
    for (const bool awards : {true, false}) {
        SCOPED_TRACE(awards ? "awards" : "description");
        auto web = open(awards, RefusedPage::body());
        ASSERT_TRUE(web);
        EXPECT_EQ(web->pageText(), "");
        // The refusal notice is looked for on screen, since the web view's own page text stays
        // empty.
        EXPECT_TRUE(expectText(WebView::kRefusedText));
        ASSERT_TRUE(back());
        advance(ViewController::transitionDuration);
    }
}

TEST_F(EventPagesTest, AnAbsentOrNullTextGivesAnEmptyBody) {
    // A missing key and an explicit null must both leave nothing between the template halves.
    for (const Value& text : {Value::missing(), Value::null()}) {
        auto web = open(true, text);
        ASSERT_TRUE(web);
        EXPECT_EQ(web->loadedHTML(), std::string(kTemplateHead) + kTemplateTail);
        EXPECT_EQ(web->pageText(), "");
        ASSERT_TRUE(back());
        advance(ViewController::transitionDuration);
    }
}

}  // namespace
