/*
 * Tests WebViewController over the app harness. The screen must always put a web view of the
 * screen's size into its view and leave its title empty. It must load the URL it was given only
 * when that URL is a web address (the uppercase HTTPS case included) and load nothing for a file,
 * javascript, malformed or empty URL. For the harness page, the loaded page's text is checked too.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/WebViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

namespace {

class WebViewControllerTest : public AppHarness {};

TEST_F(WebViewControllerTest, LoadsOnlyWebAddressesFullScreen) {
    launch();
    // The harness service answers /promo with HTML whose heading becomes the page text checked at
    // the end.
    service().answer("GET", "/promo", 200, "<h1>推广活动</h1>", "text/html");
    const std::string promo = service().url("/promo?id=3");
    const struct {
        std::string url;
        std::string loaded;
    } cases[] = {
        {promo, promo},
        {"HTTPS://127.0.0.1:1/a", "HTTPS://127.0.0.1:1/a"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"not an address", ""},
        {"", ""},
    };
    // Each case uses a new screen. The address at port 1 counts as loaded even though no page text
    // comes from it.
    for (const auto& c : cases) {
        auto page = makeScreen<WebViewController>();
        page->setUrl(c.url);
        page->view();
        settle();
        auto web = page->webView();
        ASSERT_TRUE(web) << c.url;
        EXPECT_EQ(web->superview(), page->view().get());
        EXPECT_EQ(web->frame().size, Window::screenSize());
        EXPECT_EQ(web->loadedURL(), c.loaded) << c.url;
        EXPECT_EQ(page->title(), "");
        EXPECT_EQ(web->pageText(), c.loaded == promo ? "推广活动" : "") << c.url;
    }
}

}  // namespace
