#include <gtest/gtest.h>

#include "Utils/Tools/WebViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

namespace {

class WebViewControllerTest : public AppHarness {};

TEST_F(WebViewControllerTest, LoadsOnlyWebAddressesFullScreen) {
    launch();
    const struct {
        std::string url;
        std::string loaded;
    } cases[] = {
        {"http://example.test/promo?id=3", "http://example.test/promo?id=3"},
        {"HTTPS://example.test/a", "HTTPS://example.test/a"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"not an address", ""},
        {"", ""},
    };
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
    }
}

}  // namespace
