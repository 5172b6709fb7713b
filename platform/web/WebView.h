#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

class Clock;
class Label;
class WebDocument;
class WebPageLoader;
class WebPageTiles;

class WebView;
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void didStartLoad(WebView&) {}
    virtual void didFinishLoad(WebView&) {}
    virtual void didFailLoad(WebView&, const std::string& error) { (void)error; }
};

// A web page in a view: HTML and CSS laid out at the view's width and painted,
// its height scrolling inside the view. Pages come over http or https (or as a
// string with a base URL), with their style sheets and pictures; a tap on a link
// loads the link's http or https address here. No script runs, and no page
// reaches a file on the device.
//
// The delegate hears, on the main run loop, that a load started, then that it
// finished (the page and its style sheets are in; pictures may follow and lay the
// page out again) or failed. A newer load silences an older one. A page that failed
// (it could not be had, or is no web address) or was refused (it takes too long to
// lay out) is not shown: the view says so where it would have been.
class WebView : public ScrollView {
public:
    explicit WebView(const Rect& frame = {});
    ~WebView() override;
    std::string className() const override { return "WebView"; }

    std::weak_ptr<WebViewDelegate> delegate;

    // Loads an http or https address ("about:blank" shows an empty page). Anything
    // else shows an empty page and fails.
    void loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void stopLoading();

    // The text last given to loadRequest, loadable or not.
    const std::string& requestedURL() const { return m_requestedURL; }
    // The address of the page being loaded or shown; empty for HTML strings.
    const std::string& loadedURL() const { return m_loadedURL; }
    const std::string& loadedHTML() const { return m_loadedHTML; }
    const std::string& baseURL() const { return m_baseURL; }
    bool isLoading() const { return m_loading; }
    // The page's <title>.
    std::string title() const;
    // The page's text, one block (paragraph, heading, item, cell) a line.
    std::string pageText() const;
    // The laid-out page's size in points.
    Size pageSize() const;

    // A link of the page as shown: its text, address and where it is (view bounds
    // coordinates, that is page coordinates).
    struct ShownLink {
        std::string text;
        std::string url;
        Rect box;
    };
    // The links with a part inside the visible area.
    std::vector<ShownLink> visibleLinks() const;
    // The text blocks with a part inside the visible area.
    std::vector<std::string> visibleTextBlocks() const;

    static bool isLoadableURL(const std::string& url);

    // The clock the layouts of the pages shown here are timed by (see WebDocument).
    void setLayoutClock(std::shared_ptr<const Clock> clock);

    // What the view shows in place of a page that could not be had, or one refused.
    static constexpr const char* kFailedText = "页面加载失败";
    static constexpr const char* kRefusedText = "页面内容过于复杂，无法显示";

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    void drawContent(cairo_t* cr) override;
    void tap(Point local) override;
    // The visible text blocks, then each visible link as "link TEXT -> URL".
    std::vector<std::string> texts() const override;
    std::optional<Point> pointShowingText(const std::string& text) const override;

private:
    void startLoad();
    void commit(std::unique_ptr<WebDocument> page, const std::set<std::string>& images);
    void requestImage(const std::string& url);
    // Starts the pictures waiting while fewer than kImagesAtOnce are on their way.
    void downloadWaitingImages();
    void relayout();
    // The notice below the page, when it shows less than it holds, and the content's size.
    void showNotice();
    // In place of the page: the page shown so far goes, the text says why (empty:
    // nothing to say).
    void showFailure(const std::string& text);
    void placeFailure();
    void scheduleRelayout();
    // Tells the delegate on the run loop, unless a newer load came first.
    void reportLater(std::function<void(WebView&, WebViewDelegate&)> tell, bool endsLoad);
    void reportStart();
    void reportFinish();
    void reportFailure(const std::string& error);
    Rect visibleRect() const;

    std::string m_requestedURL;
    std::string m_loadedURL;
    std::string m_loadedHTML;
    std::string m_baseURL;
    bool m_loading = false;
    unsigned m_loadGeneration = 0;
    std::shared_ptr<WebPageLoader> m_loader;
    std::unique_ptr<WebDocument> m_page;
    std::shared_ptr<const Clock> m_layoutClock;
    std::unique_ptr<WebPageTiles> m_tiles;
    // Below a page cut short or one of more pictures than a page loads: what it
    // shows is not all of it.
    std::shared_ptr<Label> m_notice;
    std::shared_ptr<Label> m_failure;
    bool m_picturesLeftOut = false;
    double m_pageHeight = 0;
    std::set<std::string> m_requestedImages;
    // A page asks for its pictures a few at a time, in order, so that a page left
    // behind stops asking; their bytes on their way are ImageCache's to bound.
    static constexpr std::size_t kImagesAtOnce = 4;
    std::deque<std::string> m_waitingImages;
    std::size_t m_imagesOnTheirWay = 0;
    // Pictures arriving together share a layout, and the layouts for pictures are
    // spaced out (on the run loop's clock) by a few times what the last one took, so
    // that a page of many pictures never keeps the screen busy laying out.
    static constexpr double kPictureLayoutGap = 0.1;
    static constexpr double kPictureLayoutSpacing = 4;
    std::uint64_t m_relayoutTimer = 0;
    double m_nextPictureLayout = 0;
    double m_laidOutWidth = -1;
};
using WebViewPtr = std::shared_ptr<WebView>;
