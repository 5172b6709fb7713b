#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/host/UiDriver.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/ImageCache.h"
#include "platform/render/DecodeMemory.h"
#include "platform/render/DecodedPictureBudget.h"
#include "platform/ui/Application.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"
#include "platform/web/PageBudget.h"
#include "platform/web/WebView.h"
#include "tests/platform/foundation/TempHome.h"
#include "tests/platform/net/NetTestFixture.h"
#include "tests/platform/web/WebTestPages.h"
#include "tests/support/EncodedPictures.h"
#include "tests/support/LargePictures.h"
#include "tests/support/RefusedPage.h"

namespace {

class RecordingWebDelegate : public WebViewDelegate {
public:
    void didStartLoad(WebView& view) override { events.push_back("start " + view.loadedURL()); }
    void didFinishLoad(WebView& view) override {
        events.push_back(std::string("finish") + (view.isLoading() ? " loading" : ""));
    }
    void didFailLoad(WebView&, const std::string& error) override {
        events.push_back("fail " + error);
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

std::string html(const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>页</title></head><body>" +
           body + "</body></html>";
}

class WebViewTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ImageCache::clearMemory();
        window = make<Window>(Rect{0, 0, 375, 667});
        window->makeKeyAndVisible();
        web = make<WebView>(Rect{0, 64, 375, 603});
        web->delegate = listener;
        window->addSubview(web);
    }
    void TearDown() override {
        Application::shared().setKeyWindow(nullptr);
        NetTest::TearDown();
        ImageCache::clearMemory();
    }
    void settle() { RunLoop::main().settle(); }
    void servePage(const std::string& path, const std::string& body,
                   const std::string& type = "text/html; charset=utf-8") {
        service.answer("GET", path, 200, body, type);
    }
    // Serves img/a.png and img/b.png (300 x 200) and has them in memory already,
    // so that a page showing them has both at once.
    bool twoPicturesInMemory() {
        int inMemory = 0;
        for (const char* path : {"/img/a.png", "/img/b.png"}) {
            service.answer("GET", path, 200, pngOfSize(300, 200), "image/png");
            ImageCache::download(service.url(path),
                                 [&](ImagePtr image, const Bytes&) { inMemory += image ? 1 : 0; });
        }
        return runUntil([&] { return inMemory == 2; });
    }

    TempHome home;
    std::shared_ptr<Window> window;
    WebViewPtr web;
    std::shared_ptr<RecordingWebDelegate> listener = std::make_shared<RecordingWebDelegate>();
};

TEST_F(WebViewTest, ARequestFetchesThePageAndReportsStartThenFinish) {
    servePage("/pages/a.html", html("<h1>春季联赛</h1><p>报名中</p>"));
    const std::string url = service.url("/pages/a.html");
    web->loadRequest(url);
    EXPECT_TRUE(web->isLoading());
    EXPECT_EQ(web->loadedURL(), url);
    EXPECT_TRUE(listener->events.empty());  // the delegate hears it later, on the run loop

    settle();
    EXPECT_EQ(listener->events, (Events{"start " + url, "finish"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->title(), "页");
    EXPECT_EQ(web->pageText(), "春季联赛\n报名中");
    EXPECT_EQ(web->texts(), (std::vector<std::string>{"春季联赛", "报名中"}));
    ASSERT_EQ(service.requests("GET", "/pages/a.html").size(), 1u);
}

TEST_F(WebViewTest, FailuresReachTheDelegate) {
    service.answer("GET", "/500.html", 500, html("<p>服务器错误</p>"), "text/html");
    service.hold("GET", "/slow.html");
    struct Case {
        std::string path;
        std::string error;
    };
    for (const Case& c : {Case{"/missing.html", "Request failed: (404)"},
                          Case{"/500.html", "Request failed: (500)"}}) {
        SCOPED_TRACE(c.path);
        listener->events.clear();
        web->loadRequest(service.url(c.path));
        settle();
        EXPECT_EQ(listener->events, (Events{"start " + service.url(c.path), "fail " + c.error}));
        EXPECT_EQ(web->pageText(), "");  // an error page's body is not shown
        EXPECT_FALSE(web->isLoading());
    }

    listener->events.clear();
    web->loadRequest(service.url("/slow.html"));
    ASSERT_TRUE(service.waitForRequests("GET", "/slow.html"));
    RunLoop::main().advance(59);
    EXPECT_EQ(listener->events.size(), 1u);
    RunLoop::main().advance(1);
    ASSERT_EQ(listener->events.size(), 2u);
    EXPECT_EQ(listener->events[1].rfind("fail ", 0), 0u);
    EXPECT_NE(listener->events[1].find("timed out"), std::string::npos) << listener->events[1];
    service.release("GET", "/slow.html");
}

TEST_F(WebViewTest, OnlyWebAddressesLoad) {
    for (const std::string url : {"file:///etc/passwd", "javascript:alert(1)", "not a url", ""}) {
        SCOPED_TRACE(url);
        listener->events.clear();
        web->loadRequest(url);
        settle();
        EXPECT_EQ(web->requestedURL(), url);
        EXPECT_EQ(web->loadedURL(), "");
        EXPECT_EQ(listener->events, (Events{"start ", "fail unsupported URL"}));
    }
    listener->events.clear();
    web->loadRequest("about:blank");
    settle();
    EXPECT_EQ(listener->events, (Events{"start about:blank", "finish"}));
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(WebViewTest, ANewerLoadSilencesAnOlderOne) {
    service.hold("GET", "/old.html");
    servePage("/old.html", html("<p>旧页面</p>"));
    servePage("/new.html", html("<p>新页面</p>"));
    web->loadRequest(service.url("/old.html"));
    ASSERT_TRUE(service.waitForRequests("GET", "/old.html"));
    web->loadRequest(service.url("/new.html"));
    service.release("GET", "/old.html");
    settle();
    EXPECT_EQ(listener->events, (Events{"start " + service.url("/new.html"), "finish"}));
    EXPECT_EQ(web->pageText(), "新页面");

    // A string replaces a page still loading, too.
    service.hold("GET", "/old.html");
    web->loadRequest(service.url("/old.html"));
    web->loadHTMLString(html("<p>字符串</p>"), service.url("/v2"));
    service.release("GET", "/old.html");
    listener->events.clear();
    settle();
    EXPECT_EQ(listener->events, (Events{"start ", "finish"}));
    EXPECT_EQ(web->pageText(), "字符串");
}

TEST_F(WebViewTest, AGoneViewHearsNothing) {
    servePage("/a.html", html("<p>a</p>"));
    web->loadRequest(service.url("/a.html"));
    web->removeFromSuperview();
    web.reset();
    settle();
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(WebViewTest, GbkPagesReadRight) {
    const std::string text = "俱乐部认证通道全面开放";
    servePage("/by-header.html", gbkBytes(html("<p>" + text + "</p>")), "text/html; charset=GBK");
    servePage("/by-meta.html",
              gbkBytes("<html><head><meta http-equiv=\"Content-Type\" "
                       "content=\"text/html; charset=gb2312\"></head><body><p>" +
                       text + "</p></body></html>"),
              "text/html");
    for (const std::string path : {"/by-header.html", "/by-meta.html"}) {
        web->loadRequest(service.url(path));
        settle();
        EXPECT_EQ(web->pageText(), text) << path;
    }
}

TEST_F(WebViewTest, FinishWaitsForStyleSheetsAndPicturesFollow) {
    servePage("/pages/p.html",
              html("<link rel=\"stylesheet\" href=\"css/p.css\"><p class=\"hide\">隐藏</p>"
                   "<p>图片上</p><img src=\"../img/p.png\"><p>图片下</p>"));
    service.answer("GET", "/pages/css/p.css", 200, ".hide { display: none }", "text/css");
    service.answer("GET", "/img/p.png", 200, pngOfSize(300, 200), "image/png");
    service.hold("GET", "/pages/css/p.css");
    service.hold("GET", "/img/p.png");
    web->loadRequest(service.url("/pages/p.html"));
    ASSERT_TRUE(runUntil([&] { return service.requests("GET", "/pages/css/p.css").size() == 1; }));
    runUntil([&] { return listener->events.size() == 1; });
    EXPECT_EQ(listener->events.size(), 1u);  // no finish while the sheet is out

    service.release("GET", "/pages/css/p.css");
    ASSERT_TRUE(runUntil([&] { return listener->events.size() == 2; }));
    EXPECT_EQ(listener->events.back(), "finish");
    EXPECT_EQ(web->pageText(), "图片上\n图片下");
    const double before = web->contentSize().height;

    // The picture comes later: the page is laid out again, taller, the picture
    // scaled to the view's width.
    ASSERT_TRUE(service.waitForRequests("GET", "/img/p.png"));
    service.release("GET", "/img/p.png");
    settle();
    EXPECT_GE(web->contentSize().height - before, 200 - 20);
    EXPECT_EQ(listener->events.size(), 2u);
}

// Pictures that come together are laid out together, a short while after the layout
// before them, so that a gallery whose pictures come one by one is not laid out again
// for each of them.
TEST_F(WebViewTest, PicturesComingTogetherShareALaterLayout) {
    ASSERT_TRUE(twoPicturesInMemory());

    web->loadHTMLString(html("<p>图片上</p><img src=\"img/a.png\"><img src=\"img/b.png\">"
                             "<p>图片下</p>"),
                        service.url("/"));
    RunLoop::main().runUntilIdle();
    const double before = web->contentSize().height;
    EXPECT_LT(before, 200) << "laid out again only a short while after";
    EXPECT_EQ(web->pageText(), "图片上\n图片下");
    settle();
    EXPECT_GE(web->contentSize().height - before, 2 * 200 - 40) << "both pictures in one layout";
}

// The layout for pictures waits four times what the layout before took, when that is
// more than the short while: a page slow to lay out is laid out again seldom.
TEST_F(WebViewTest, PicturesOfASlowPageWaitFourTimesItsLastLayout) {
    // Each layout reads it at its start and its end: half a second apart.
    class HalfSecondLayouts final : public Clock {
    public:
        double steadyNow() const override { return 0.5 * ++m_reads; }
        double calendarNow() const override { return 0; }

    private:
        mutable int m_reads = 0;
    };
    ASSERT_TRUE(twoPicturesInMemory());

    web->setLayoutClock(std::make_shared<HalfSecondLayouts>());
    web->loadHTMLString(html("<p>图片上</p><img src=\"img/a.png\"><img src=\"img/b.png\">"),
                        service.url("/"));
    RunLoop::main().runUntilIdle();
    const double before = web->contentSize().height;
    EXPECT_LT(before, 200);
    RunLoop::main().advance(1.95);
    EXPECT_EQ(web->contentSize().height, before) << "not before 4 x 0.5 s after the last layout";
    RunLoop::main().advance(0.1);
    EXPECT_GE(web->contentSize().height - before, 2 * 200 - 40) << "both pictures in one layout";
}

// A long article shows its start, however long it is, with a word below it that it
// was cut; its transfer stops at what a page is read from.
TEST_F(WebViewTest, ALongArticleShowsItsStartAndThatItWasCut) {
    const auto article = [](std::size_t bytes) {
        std::string body = "<h1>开头</h1>";
        for (int i = 0; body.size() < bytes; ++i)
            body += "<p>第" + std::to_string(i) + "段 " + std::string(400, 'x') + "</p>";
        return html(body + "<p>结尾</p>");
    };
    const auto cutNotices = [&] {
        std::vector<std::string> shown;
        for (const auto& view : web->subviews()) {
            if (!view->isHidden() && view->className() == "Label")
                shown.push_back(view->texts().front());
        }
        return shown;
    };
    const struct {
        std::size_t bytes;
        bool cut;
    } cases[] = {{4400u << 10, true}, {1900u << 10, true}, {200u << 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        listener->events.clear();
        servePage("/article.html", article(c.bytes));
        web->loadRequest(service.url("/article.html"));
        ASSERT_TRUE(runUntil([&] { return listener->events.size() == 2; }));
        EXPECT_EQ(listener->events.back(), "finish");
        const std::string text = web->pageText();
        EXPECT_EQ(text.rfind("开头", 0), 0u);
        EXPECT_EQ(text.find("结尾") == std::string::npos, c.cut);
        EXPECT_EQ(cutNotices().size(), c.cut ? 1u : 0u);
        if (c.cut) {
            EXPECT_GE(web->contentSize().height, web->pageSize().height + 20) << "below the page";
        }
    }
}

// A gallery of hundreds of pictures loads them all; past the most one page loads
// (1,000) the rest are left out, and the view says so below the page.
TEST_F(WebViewTest, APageLoadsItsPicturesUpToAThousandAndSaysWhenItLeavesSomeOut) {
    const auto notices = [&] {
        std::vector<std::string> shown;
        for (const auto& view : web->subviews()) {
            if (!view->isHidden() && view->className() == "Label")
                shown.push_back(view->texts().front());
        }
        return shown;
    };
    for (const int pictures : {1000, 1001}) {
        SCOPED_TRACE(pictures);
        service.clear();
        std::string body = "<p>图集</p>";
        for (int i = 0; i < pictures; ++i)
            body += "<img width=\"4\" height=\"4\" src=\"p" + std::to_string(pictures) + "/" +
                    std::to_string(i) + ".png\">";
        web->loadHTMLString(html(body), service.url("/"));
        ASSERT_TRUE(runUntil([&] { return service.requests().size() >= 1000; }, 10));
        settle();
        EXPECT_EQ(service.requests().size(), 1000u);
        EXPECT_EQ(notices(), pictures > 1000
                                 ? std::vector<std::string>{"图片过多，只显示了前面的图片"}
                                 : std::vector<std::string>{});
    }
}

TEST_F(WebViewTest, APageWhoseStyleSheetFailsStillShows) {
    service.answer("GET", "/pages/css/500.css", 500, ".hide { display: none }", "text/css");
    service.drop("GET", "/pages/css/dropped.css");
    struct Case {
        std::string sheet;  // what the page links to, under /pages/css/
    };
    for (const Case& c : {Case{"missing.css"}, Case{"500.css"}, Case{"dropped.css"}}) {
        SCOPED_TRACE(c.sheet);
        servePage("/pages/p.html", html("<link rel=\"stylesheet\" href=\"css/" + c.sheet +
                                        "\"><p class=\"hide\">无样式</p><p>正文</p>"));
        listener->events.clear();
        service.clear();
        web->loadRequest(service.url("/pages/p.html"));
        settle();
        EXPECT_EQ(service.requests("GET", "/pages/css/" + c.sheet).size(), 1u);
        EXPECT_EQ(listener->events, (Events{"start " + service.url("/pages/p.html"), "finish"}));
        EXPECT_FALSE(web->isLoading());
        // The page shows, styled by nothing the failed sheet said.
        EXPECT_EQ(web->texts(), (std::vector<std::string>{"无样式", "正文"}));
    }

    // A sheet that never answers times out, and the page shows then.
    servePage("/pages/p.html", html("<link rel=\"stylesheet\" href=\"css/slow.css\"><p>正文</p>"));
    service.hold("GET", "/pages/css/slow.css");
    listener->events.clear();
    web->loadRequest(service.url("/pages/p.html"));
    ASSERT_TRUE(
        runUntil([&] { return service.requests("GET", "/pages/css/slow.css").size() == 1; }));
    RunLoop::main().advance(59);
    EXPECT_EQ(listener->events.size(), 1u);
    RunLoop::main().advance(1);
    runUntil([&] { return listener->events.size() == 2; });
    EXPECT_EQ(listener->events, (Events{"start " + service.url("/pages/p.html"), "finish"}));
    EXPECT_EQ(web->texts(), (std::vector<std::string>{"正文"}));
    service.release("GET", "/pages/css/slow.css");
}

TEST_F(WebViewTest, ALinkIntoThePageItselfDoesNotReloadIt) {
    const std::string body =
        "<p><a href=\"#end\">页尾</a></p><p><a href=\"f.html#top\">页首</a></p>"
        "<p><a href=\"?page=2\">第二页</a></p><p id=\"end\">结束</p>";
    servePage("/pages/f.html", html(body));
    servePage("/pages/", html("<p>目录</p>"));
    const std::string page = service.url("/pages/f.html");
    web->loadRequest(page);
    settle();
    listener->events.clear();
    service.clear();

    UiDriver ui;
    for (const std::string text : {"页尾", "页首"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(ui.tapText(text));
        settle();
        EXPECT_EQ(web->requestedURL(), page);
        EXPECT_TRUE(service.requests().empty());
        EXPECT_TRUE(listener->events.empty());
        EXPECT_NE(web->pageText().find("结束"), std::string::npos);
    }

    // A query is another address of the same page, loaded.
    ASSERT_TRUE(ui.tapText("第二页"));
    settle();
    EXPECT_EQ(web->requestedURL(), page + "?page=2");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].target, "/pages/f.html?page=2");

    // A page given as a string lives at its base address.
    listener->events.clear();
    service.clear();
    web->loadHTMLString(html(body), page);
    settle();
    listener->events.clear();
    ASSERT_TRUE(ui.tapText("页尾"));
    settle();
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(listener->events.empty());
    EXPECT_EQ(web->loadedHTML(), html(body));
}

TEST_F(WebViewTest, RelativeAddressesOfAStringResolveAgainstItsBase) {
    service.answer("GET", "/img/a.png", 200, pngOfSize(10, 10), "image/png");
    web->loadHTMLString(html("<img src=\"img/a.png\"><a href=\"next.html\">下一页</a>"),
                        service.url("/v2"));
    settle();
    EXPECT_EQ(service.requests("GET", "/img/a.png").size(), 1u);
    const auto links = web->visibleLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].url, service.url("/next.html"));
    EXPECT_EQ(web->texts().back(), "link 下一页 -> " + service.url("/next.html"));
}

TEST_F(WebViewTest, ALinkTapLoadsTheNextPageAndOtherSchemesDoNothing) {
    servePage("/one.html",
              html("<p><a href=\"two.html\">下一页</a></p><p><a href=\"mailto:a@b.c\">邮件</a></p>"
                   "<p><a href=\"file:///etc/passwd\">文件</a></p>"
                   "<p><a href=\"javascript:alert(1)\">脚本</a></p>"));
    servePage("/two.html", html("<p>第二页</p>"));
    web->loadRequest(service.url("/one.html"));
    settle();
    listener->events.clear();

    UiDriver ui;
    for (const std::string text : {"邮件", "文件", "脚本"}) {
        ASSERT_TRUE(ui.tapText(text)) << text;
        settle();
        EXPECT_EQ(web->requestedURL(), service.url("/one.html")) << text;
    }
    EXPECT_TRUE(listener->events.empty());

    ASSERT_TRUE(ui.tapText("下一页"));
    EXPECT_EQ(web->requestedURL(), service.url("/two.html"));
    settle();
    EXPECT_EQ(listener->events, (Events{"start " + service.url("/two.html"), "finish"}));
    EXPECT_EQ(web->pageText(), "第二页");
    EXPECT_EQ(service.requests("GET", "/two.html").size(), 1u);
}

TEST_F(WebViewTest, ScriptsNeverRunNorLoad) {
    servePage("/s.html", html("<p>正文</p><script src=\"evil.js\"></script>"
                              "<script>document.body.innerHTML = '<p>改写</p>';</script>"));
    web->loadRequest(service.url("/s.html"));
    settle();
    EXPECT_EQ(web->pageText(), "正文");
    EXPECT_TRUE(service.requests("GET", "/evil.js").empty());
}

TEST_F(WebViewTest, ALongPageScrollsInsideTheView) {
    std::string body;
    for (int i = 1; i <= 60; ++i)
        body += "<p>第" + std::to_string(i) + "段</p>";
    web->loadHTMLString(html(body), "");
    settle();
    EXPECT_GT(web->contentSize().height, 2000);
    const auto first = web->visibleTextBlocks();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "第1段");

    window->scrollAt({187, 300}, 0, 1000);
    EXPECT_EQ(web->contentOffset().y, 1000);
    const auto later = web->visibleTextBlocks();
    ASSERT_FALSE(later.empty());
    EXPECT_NE(later.front(), "第1段");

    // A narrower view lays the page out again at its width.
    web->setFrame({0, 64, 200, 603});
    EXPECT_LE(web->pageSize().width, 200);
}

// A page whose styling would hold the app for minutes (a selector of seven descendant
// steps over deeply nested blocks, tried through every choice of ancestors) shows the
// view's failure once its time is spent, and the app goes on: the next page shows.
TEST_F(WebViewTest, APagePastItsWorkFailsAndTheNextPageShows) {
    std::string body = "<style>x div div div div div div div{color:red}</style>";
    for (int i = 0; i < 60; ++i)
        body += "<div>";
    body += "深";
    web->loadHTMLString(html(body), "");
    settle();
    EXPECT_EQ(listener->events, (Events{"start ", "fail the page takes too long to lay out"}));
    EXPECT_EQ(web->pageText(), "");
    EXPECT_EQ(web->contentSize().height, 0);

    listener->events.clear();
    web->loadHTMLString(html("<p>下一页</p>"), "");
    settle();
    EXPECT_EQ(listener->events, (Events{"start ", "finish"}));
    EXPECT_EQ(web->pageText(), "下一页");
}

// A page that fails or is refused is not left blank: the view says which, in the
// middle of where the page would have been, over no page (an older one shown
// before goes), and the next page that shows takes the word away.
TEST_F(WebViewTest, AFailedOrRefusedPageSaysSoWhereItWouldHaveShown) {
    servePage("/refused.html", html(RefusedPage::body()));
    std::string schedule = "<p>赛程</p>";
    for (int i = 1; i <= 60; ++i)
        schedule += "<p>第" + std::to_string(i) + "轮</p>";
    servePage("/shown.html", html(schedule));
    service.answer("GET", "/500.html", 500, html("<p>服务器错误</p>"), "text/html");
    const auto words = [&] {
        std::vector<std::string> shown;
        for (const auto& view : web->subviews()) {
            if (view->isHidden() || view->className() != "Label")
                continue;
            shown.push_back(view->texts().front());
            const Rect box = view->frame();
            EXPECT_GT(box.minY(), 0);
            EXPECT_LT(box.maxY(), web->bounds().height());
            EXPECT_NEAR(box.midY(), web->bounds().height() / 2, 1) << "in the page's middle";
        }
        return shown;
    };
    const struct {
        const char* why;
        std::string url;
        std::vector<std::string> shown;
    } cases[] = {
        {"refused", service.url("/refused.html"), {WebView::kRefusedText}},
        {"a bad status", service.url("/500.html"), {WebView::kFailedText}},
        {"no server", "http://127.0.0.1:1/gone.html", {WebView::kFailedText}},
        {"no web address", "javascript:alert(1)", {WebView::kFailedText}},
        {"about:blank", "about:blank", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        web->loadRequest(service.url("/shown.html"));
        settle();
        ASSERT_EQ(web->pageText().rfind("赛程", 0), 0u);
        EXPECT_TRUE(words().empty());
        window->scrollAt({187, 300}, 0, 100);
        ASSERT_EQ(web->contentOffset().y, 100);

        web->loadRequest(c.url);
        settle();
        EXPECT_EQ(words(), c.shown);
        EXPECT_EQ(web->pageText(), "") << "the page before is gone";
        EXPECT_EQ(web->contentOffset().y, 0);
    }
    web->loadHTMLString(html("<p>下一页</p>"), "");
    settle();
    EXPECT_TRUE(words().empty());
}

// Sheets that import themselves and each other are fetched once each, and the page
// shows with their rules.
TEST_F(WebViewTest, SheetsImportingEachOtherAreFetchedOnceAndThePageShows) {
    servePage("/p.html", html("<link rel=\"stylesheet\" href=\"a.css\">"
                              "<p class=\"a\">甲</p><p class=\"b\">乙</p><p>丙</p>"));
    service.answer("GET", "/a.css", 200, "@import url(a.css); @import url(b.css); .a{display:none}",
                   "text/css");
    service.answer("GET", "/b.css", 200, "@import url(/a.css); .b{display:none}", "text/css");
    web->loadRequest(service.url("/p.html"));
    settle();
    EXPECT_EQ(listener->events.back(), "finish");
    EXPECT_EQ(web->pageText(), "丙");
    EXPECT_EQ(service.requests("GET", "/a.css").size(), 1u);
    EXPECT_EQ(service.requests("GET", "/b.css").size(), 1u);
}

// Linked and imported style sheets are read up to their bytes together (each is
// parsed whole before any applies): what lies past them is left out.
TEST_F(WebViewTest, StyleSheetsAreReadUpToTheirBytes) {
    const std::string filler =
        "/*" + std::string(PageBudget::kMaxStyleSheetBytes / 2, 'x') + "*/\n";
    servePage("/p.html", html("<link rel=\"stylesheet\" href=\"a.css\">"
                              "<link rel=\"stylesheet\" href=\"b.css\">"
                              "<p class=\"early\">前</p><p class=\"late\">后</p>"));
    service.answer("GET", "/a.css", 200, ".early{display:none}" + filler, "text/css");
    service.answer("GET", "/b.css", 200, filler + ".late{display:none}", "text/css");
    web->loadRequest(service.url("/p.html"));
    settle();
    EXPECT_EQ(web->pageText(), "后");
}

// A page's pictures decode at the size they are shown, once, within the one budget
// of decoded pictures: 24 photos of 4096 x 4096 shown 8 x 8 hold 16 x 16 pixels each
// at twice the pixels, through paints after a scroll and a new layout.
TEST_F(WebViewTest, PicturesDecodeOnceAtTheSizeTheyAreShown) {
    constexpr int kPictures = 24;
    const std::string photo = large_pictures::blackJpeg(4096, 4096);
    std::string body = "<p>赛程</p>";
    for (int i = 0; i < kPictures; ++i) {
        const std::string path = "/img/" + std::to_string(i) + ".jpg";
        service.answer("GET", path, 200, photo, "image/jpeg");
        body += "<img width=\"8\" height=\"8\" src=\"" + path.substr(1) + "\">";
    }
    web->loadHTMLString(html(body), service.url("/"));
    ASSERT_TRUE(runUntil([&] { return service.requests().size() == std::size_t{kPictures}; }));
    settle();
    const std::size_t before = DecodedPictureBudget::heldBytes();
    const std::size_t shown = kPictures * 16 * 16 * 4;
    const auto paint = [&] { cairo_surface_destroy(Painter::paint(*web, 2)); };
    paint();
    const std::size_t held = DecodedPictureBudget::heldBytes() - before;
    EXPECT_GE(held, shown);
    EXPECT_LE(held, shown) << "no photo is held whole";
    // Each picture keeps its shown size: painted again it is not decoded again.
    DecodedPictureBudget::setBytes(before + held);
    web->setContentOffset({0, 10});
    paint();
    web->setFrame({0, 64, 300, 603});
    paint();
    EXPECT_EQ(DecodedPictureBudget::heldBytes() - before, held);
    EXPECT_EQ(service.requests().size(), std::size_t{kPictures});
}

// One picture shown at many sizes on a page (smaller ones first) is decoded once, at
// the largest, and shows at each of them; painted again it is not decoded again.
TEST_F(WebViewTest, APictureShownAtManySizesDecodesOnce) {
    service.answer("GET", "/img/p.png", 200, pngOfSize(1024, 1024, 0, 0.5, 0), "image/png");
    std::string body;
    for (int copy = 0; copy < 2; ++copy) {
        for (int side = 8; side < 48; ++side) {
            const std::string n = std::to_string(side);
            body += "<img width=\"" + n + "\" height=\"" + n + "\" src=\"img/p.png\">";
        }
    }
    web->loadHTMLString(html(body), service.url("/"));
    ASSERT_TRUE(runUntil([&] { return service.requests().size() == 1; }));
    settle();
    const std::size_t turns = DecodeMemory::turnsTaken();
    cairo_surface_t* painted = Painter::paint(*web, 2);
    EXPECT_EQ(DecodeMemory::turnsTaken() - turns, 1u);
    // Every copy shows: the picture's green covers their boxes, at two pixels a point.
    std::size_t green = 0;
    cairo_surface_flush(painted);
    for (int y = 0; y < cairo_image_surface_get_height(painted); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(painted) + y * cairo_image_surface_get_stride(painted));
        for (int x = 0; x < cairo_image_surface_get_width(painted); ++x)
            green += (row[x] & 0xFFFFFF) == 0x008000 ? 1 : 0;
    }
    std::size_t boxes = 0;
    for (int side = 8; side < 48; ++side)
        boxes += 2 * std::size_t(side * side) * 4;
    EXPECT_GE(green, boxes * 95 / 100);
    EXPECT_LE(green, boxes);
    cairo_surface_destroy(painted);
    web->setContentOffset({0, 10});
    cairo_surface_destroy(Painter::paint(*web, 2));
    EXPECT_EQ(DecodeMemory::turnsTaken() - turns, 1u) << "painted again";
}

// A page's pictures on their way (downloaded, tried, written to their disk copies)
// hold no more than the budget of bytes on their way at any moment, fetched the first
// time or again when the disk cap took their copies before they were drawn: the
// downloads wait their turn, and the page shows every picture.
TEST_F(WebViewTest, PicturesOnTheirWayStayWithinTheirBudget) {
    constexpr int kPictures = 12;
    // Pixels of no pattern: the file is read from its disk copy, not kept in memory.
    const std::string photo = encoded_pictures::jpeg(
        512, 512, encoded_pictures::JpegLayout::Baseline, 95,
        [seed = std::uint32_t{7}](int, int components, std::vector<unsigned char>& row) mutable {
            for (std::size_t i = 0; i < std::size_t(512 * components); ++i) {
                seed = seed * 1103515245u + 12345u;
                row[i] = static_cast<unsigned char>(seed >> 16);
            }
        });
    ASSERT_GT(photo.size(), 256u << 10);
    std::string body = "<p>赛程</p>";
    for (int i = 0; i < kPictures; ++i) {
        const std::string path = "/img/" + std::to_string(i) + ".jpg";
        service.answer("GET", path, 200, photo, "image/jpeg");
        body += "<img width=\"8\" height=\"8\" src=\"" + path.substr(1) + "\">";
    }
    const std::size_t limit = 2 * HttpWireRequest::kMaxResponseBytes + (1u << 20);
    ImageCache::setBytesOnTheirWayLimit(limit);
    std::size_t most = 0;
    const auto fetchedAll = [&](std::size_t requests) {
        return runUntil([&] {
            most = std::max(most, ImageCache::bytesOnTheirWay());
            return service.requests().size() == requests && ImageCache::bytesOnTheirWay() == 0;
        });
    };
    const std::size_t before = DecodedPictureBudget::heldBytes();
    const std::size_t shown = kPictures * 16 * 16 * 4;
    const auto paint = [&] { cairo_surface_destroy(Painter::paint(*web, 2)); };

    web->loadHTMLString(html(body), service.url("/"));
    ASSERT_TRUE(fetchedAll(kPictures));
    EXPECT_LE(most, limit) << "fetched the first time";
    paint();
    EXPECT_EQ(DecodedPictureBudget::heldBytes() - before, shown);

    // The disk cap takes every copy, and the budget of decoded pictures their pixels:
    // painted anew, the page fetches them again and shows them once they are in.
    ImageCache::setDiskLimit(1);
    service.answer("GET", "/other.png", 200, large_pictures::blackPng(8, 8), "image/png");
    ImageCache::download(service.url("/other.png"), {});
    ASSERT_TRUE(fetchedAll(kPictures + 1));
    ImageCache::setDiskLimit(200u << 20);
    DecodedPictureBudget::setBytes(0);
    DecodedPictureBudget::setBytes(DecodedPictureBudget::kDefaultBytes);
    const std::size_t emptied = DecodedPictureBudget::heldBytes();
    most = 0;
    web->setFrame({0, 64, 300, 603});  // laid out and painted anew
    paint();
    ASSERT_TRUE(fetchedAll(2 * kPictures + 1));
    EXPECT_LE(most, limit) << "fetched again";
    EXPECT_GT(most, 0u);
    paint();
    EXPECT_EQ(DecodedPictureBudget::heldBytes() - emptied, shown) << "every picture shows again";
}

// Frames copy painted bands of the page: after a scroll, a new layout or at another
// scale, what is painted still matches the page.
TEST_F(WebViewTest, PaintedFramesShowTheScrolledPartOfThePage) {
    web->loadHTMLString(
        "<body style=\"margin:0\"><div style=\"height:700px;background:#ff0000\"></div>"
        "<div style=\"height:700px;background:#0000ff\"></div>"
        "<div style=\"height:700px;background:#00ff00\"></div></body>",
        "");
    settle();
    const auto pixelAt = [&](double scale, int x, int y) {
        cairo_surface_t* surface = Painter::paint(*web, scale);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const std::uint32_t pixel =
            *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
        cairo_surface_destroy(surface);
        return pixel;
    };
    EXPECT_EQ(pixelAt(1, 10, 10), 0xFF0000u);
    EXPECT_EQ(pixelAt(1, 10, 602), 0xFF0000u);
    web->setContentOffset({0, 650});
    EXPECT_EQ(pixelAt(1, 10, 10), 0xFF0000u);   // page y 660
    EXPECT_EQ(pixelAt(1, 10, 100), 0x0000FFu);  // page y 750
    EXPECT_EQ(pixelAt(2, 20, 90), 0xFF0000u);   // at twice the pixels: page y 695
    EXPECT_EQ(pixelAt(2, 20, 200), 0x0000FFu);
    web->setContentOffset({0, 1397});
    EXPECT_EQ(pixelAt(1, 10, 2), 0x0000FFu);
    EXPECT_EQ(pixelAt(1, 10, 4), 0x00FF00u);
    // A narrower view lays the page out again and paints it afresh.
    web->setFrame({0, 64, 100, 603});
    EXPECT_EQ(pixelAt(1, 99, 4), 0x00FF00u);
}

}  // namespace
