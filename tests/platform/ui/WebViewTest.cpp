/*
 * Drives WebView through a delegate that logs each callback together with whether the view reports
 * loading at that moment. loadRequest and loadHTMLString set the addresses, text and loading flag
 * at once, while delegate callbacks arrive only when the main run loop is drained. The tests cover
 * which addresses load, how HTML becomes plain page text, a new load replacing an old one, a view
 * freed before its report, and a paint of a text page.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/ui/WebView.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Each entry notes the loading flag at that moment: "start loading" then "finish" means loading is
// true during the start report and already false by the finish report.
class RecordingWebDelegate : public WebViewDelegate {
public:
    void didStartLoad(WebView& view) override {
        events.push_back(std::string("start") + (view.isLoading() ? " loading" : ""));
    }
    void didFinishLoad(WebView& view) override {
        events.push_back(std::string("finish") + (view.isLoading() ? " loading" : ""));
    }
    void didFailLoad(WebView&, const std::string& error) override {
        events.push_back("fail " + error);
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class WebViewTest : public UiTest {
protected:
    // Each test gets a new 375 x 608 web view with the logging delegate set; listener is a member
    // initialiser, so it exists before SetUp runs.
    void SetUp() override {
        UiTest::SetUp();
        web = make<WebView>(Rect{0, 0, 375, 608});
        web->delegate = listener;
    }
    WebViewPtr web;
    std::shared_ptr<RecordingWebDelegate> listener = std::make_shared<RecordingWebDelegate>();
};

TEST_F(WebViewTest, ARequestShowsItsAddressAndReportsLater) {
    const std::string url = "http://127.0.0.1:8080/v2/slides/3?from=banner#top";
    web->loadRequest(url);

    EXPECT_EQ(web->loadedURL(), url);
    EXPECT_EQ(web->requestedURL(), url);
    EXPECT_TRUE(web->isLoading());
    EXPECT_EQ(web->texts(), std::vector<std::string>{url});
    // Nothing is reported during the call; the reports wait for the run loop.
    EXPECT_TRUE(listener->events.empty());

    RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener->events, (Events{"start loading", "finish"}));
    EXPECT_FALSE(web->isLoading());
}

// Per the table, http or https in any case with a non-empty host loads, as does about:blank;
// anything else, including leading spaces or a script scheme, reports an unsupported URL and shows
// about:blank.
TEST_F(WebViewTest, WhichUrlsLoad) {
    struct Case {
        std::string url;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"http://example.com", true},
        {"https://example.com/promo?slug=a&b=1", true},
        {"HTTPS://user:pw@example.com:8443/x", true},
        {"http://[::1]:8080/", true},
        {"about:blank", true},
        {"", false},
        {"example.com/page", false},
        {"www.example.com", false},
        {"http://", false},
        {"http:///path", false},
        {"http://exa mple.com", false},
        {" http://example.com", false},
        {"1http://example.com", false},
        {"javascript:alert(1)", false},
        {"http://[]/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        listener->events.clear();
        web->loadRequest(c.url);
        RunLoop::main().runUntilIdle();

        // The requested address is kept as given even when it is rejected.
        EXPECT_EQ(web->requestedURL(), c.url);
        EXPECT_EQ(web->loadedURL(), c.loads ? c.url : "");
        EXPECT_EQ(web->displayedAddress(), c.loads ? c.url : "about:blank");
        const Events expected =
            c.loads ? Events{"start loading", "finish"} : Events{"fail unsupported URL"};
        EXPECT_EQ(listener->events, expected);
        EXPECT_FALSE(web->isLoading());
    }
}

// Page text keeps visible text only: tags, style and script bodies and comments are dropped,
// entities are decoded, and block ends and br become line breaks; a lone "<" followed by a space
// stays as text.
TEST_F(WebViewTest, AnHtmlPageShowsItsTextUnderTheBaseAddress) {
    const std::string html =
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Document</title>"
        "<style>p { color: red; }</style></head><body><h1>赛事规则</h1><p>报名截止 "
        "&lt;周五&gt;&nbsp;&amp; 奖金&#165;500&#x21;</p><script>var a = '<p>no</p>';"
        "</script><!-- <p>hidden</p> --><ul><li>第一轮</li><li>决赛</li></ul>"
        "a < b<br/>end</body></html>";
    web->loadHTMLString(html, "http://127.0.0.1:8080/v2");

    EXPECT_EQ(web->loadedHTML(), html);
    EXPECT_EQ(web->baseURL(), "http://127.0.0.1:8080/v2");
    EXPECT_EQ(web->loadedURL(), "");
    // The shown text is the base address, as it is the request address for a URL load.
    EXPECT_EQ(web->texts(), std::vector<std::string>{"http://127.0.0.1:8080/v2"});
    EXPECT_EQ(web->pageText(), "赛事规则\n报名截止 <周五> & 奖金¥500!\n第一轮\n决赛\na < b\nend");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener->events, (Events{"start loading", "finish"}));
}

// Runs of spaces collapse and blank lines merge; a ">" inside a quoted attribute does not end the
// tag; script matches in any case, and an unclosed script drops the rest.
TEST_F(WebViewTest, HtmlTextContentEdgeCases) {
    struct Case {
        std::string html;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"plain   text\n\n\n  on two  lines", "plain text\non two lines"},
        {"<a href=\"x>y\">link</a> here", "link here"},
        {"<SCRIPT>alert(1)</SCRIPT>after", "after"},
        {"<script>never closed", ""},
        {"&unknown; &amp &#xZZ; &#0;", "&unknown; &amp &#xZZ; \uFFFD"},
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"x < y and 3 > 2", "x < y and 3 > 2"},
        {"x<y and 3>2", "x2"},  // "<y and 3>" is a tag to a browser too
        {"<div>中文<br>换行</div>", "中文\n换行"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebView::textContent(c.html), c.text) << c.html;
}

// Both an empty base and one that is not an address fall back to showing about:blank.
TEST_F(WebViewTest, HtmlWithoutAUsableBaseShowsAboutBlank) {
    web->loadHTMLString("<p>hi</p>", "");
    EXPECT_EQ(web->displayedAddress(), "about:blank");
    web->loadHTMLString("<p>hi</p>", "not a url");
    EXPECT_EQ(web->displayedAddress(), "about:blank");
}

TEST_F(WebViewTest, ANewLoadReplacesThePageAndSilencesTheOlderOne) {
    web->loadHTMLString("<p>old page</p>", "http://a.example/");
    // The request clears the HTML, its text and base at once; only one start and finish pair
    // follows, so the replaced HTML load never reports.
    web->loadRequest("http://b.example/");
    EXPECT_EQ(web->loadedHTML(), "");
    EXPECT_EQ(web->pageText(), "");
    EXPECT_EQ(web->baseURL(), "");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener->events, (Events{"start loading", "finish"}));

    // An unloadable URL empties what was shown before.
    web->loadRequest("nonsense");
    EXPECT_EQ(web->loadedURL(), "");
    EXPECT_EQ(web->displayedAddress(), "about:blank");
}

// The listener outlives the view, so an empty log shows the pending report was dropped along with
// the view.
TEST_F(WebViewTest, AWebViewGoneBeforeTheReportIsNotCalledBack) {
    web->loadRequest("http://example.com/");
    web.reset();
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(WebViewTest, PaintsAWhitePageWithSomethingOnIt) {
    // 300 unbroken x's are more than fit on one 375-point line, so the text wraps over several
    // rows.
    web->loadHTMLString("<p>" + std::string(300, 'x') + "</p>", "http://127.0.0.1/v2");
    cairo_surface_t* surface = Painter::paint(*web, 1);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    };
    // All four bytes 0xFF: opaque white well below the text.
    EXPECT_EQ(pixel(370, 600), 0xFFFFFFFFu);  // white below the text
    int dark = 0;
    for (int y = 30; y < 80; ++y)
        for (int x = 0; x < 375; ++x)
            dark += (pixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 50);  // the wrapped text
    cairo_surface_destroy(surface);
}

}  // namespace
