/*
 * A scrolling view that loads a page through WebPageLoader, takes the resulting WebDocument in
 * commit, lays it out at the view's width and paints it through WebPageTiles. m_loadGeneration is
 * shared by every load: each new load or stop bumps it, and loader callbacks and delegate reports
 * compare against the value they captured, so work from an older load is dropped. After commit the
 * page's pictures are queued, fetched at most kImagesAtOnce at a time, and each arrival schedules
 * a spaced-out relayout. A layout that takes too long drops the page and puts a failure label in
 * its place. A notice label below the page shows when the page was cut short or pictures were left
 * out.
 */
#include "platform/web/WebView.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>

#include "platform/foundation/RunLoop.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Label.h"
#include "platform/web/WebDocument.h"
#include "platform/web/WebPageLoader.h"
#include "platform/web/WebPageTiles.h"
#include "platform/web/WebUrl.h"

namespace {

// Distinct pictures one page may load (a gallery of hundreds loads whole).
constexpr std::size_t kMaxImages = 1000;
// Both the error the delegate gets when commit's layout drops the page, and the string
// reportFailure compares against to show kRefusedText instead of kFailedText.
constexpr const char* kTooLong = "the page takes too long to lay out";
// The two notice texts; showNotice joins them with a separator when both apply.
constexpr const char* kCutShort = "页面过长，只显示了前面的部分";
constexpr const char* kPicturesLeftOut = "图片过多，只显示了前面的图片";
// Added below the page to the content size only while the notice has text.
constexpr double kNoticeHeight = 44;
// Inset of the failure label on both the left and the right side.
constexpr double kFailureMargin = 20;

std::string lowered(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isBlankPage(const std::string& url) {
    // Case-insensitive, so "ABOUT:BLANK" counts as blank too.
    return lowered(url) == "about:blank";
}

Rect intersection(const Rect& a, const Rect& b) {
    const double left = std::max(a.minX(), b.minX());
    const double top = std::max(a.minY(), b.minY());
    const double right = std::min(a.maxX(), b.maxX());
    const double bottom = std::min(a.maxY(), b.maxY());
    // Rects that only touch give an empty result: for (0,0,10,10) and (10,0,5,5), left = right =
    // 10.
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// The first piece of a link inside the visible area, clipped to it.
std::optional<Rect> shownPiece(const WebDocument::Link& link, const Rect& visible) {
    // A wrapped link has several pieces; only the first one overlapping the visible area is
    // reported, so the box may cover just part of the link.
    for (const Rect& piece : link.pieces) {
        const Rect shown = intersection(piece, visible);
        if (!shown.isEmpty())
            return shown;
    }
    return std::nullopt;
}

}  // namespace

// m_tiles is set only here, so relayout, showFailure and drawContent use it without a null check.
WebView::WebView(const Rect& frame) : ScrollView(frame), m_tiles(std::make_unique<WebPageTiles>()) {
    setBackgroundColor(Color::white());
    setAlwaysBounceVertical(true);
}

WebView::~WebView() {
    // Pending callbacks would find the view gone anyway; cancelling stops the loader's own work.
    if (m_loader)
        m_loader->cancel();
}

bool WebView::isLoadableURL(const std::string& url) {
    return isBlankPage(url) || WebUrl::isHttp(url);
}

void WebView::startLoad() {
    // Bumped before cancelling, so a callback already queued for the previous load sees a stale
    // generation and is ignored. showFailure("") only hides an old failure label and keeps the
    // page.
    ++m_loadGeneration;
    if (m_loader)
        m_loader->cancel();
    m_loader.reset();
    m_loading = true;
    showFailure("");
    reportStart();
}

void WebView::loadRequest(const std::string& url) {
    m_requestedURL = url;
    startLoad();
    m_loadedHTML.clear();
    m_baseURL.clear();
    // A non-http address clears the page at once. "about:blank" keeps its URL and finishes;
    // anything else leaves loadedURL empty and fails with kFailedText shown.
    if (!WebUrl::isHttp(url)) {
        // "about:blank" or not a web address: an empty page.
        const bool blank = isBlankPage(url);
        m_loadedURL = blank ? url : "";
        m_page.reset();
        relayout();
        if (blank) {
            reportFinish();
        } else {
            reportFailure("unsupported URL");
        }
        return;
    }
    m_loadedURL = url;
    std::weak_ptr<View> weak = weak_from_this();
    const unsigned generation = m_loadGeneration;
    // Shared by both callbacks: it yields the view only while the view is alive and no newer load
    // or stop has happened.
    const auto current = [weak, generation]() -> std::shared_ptr<WebView> {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        return self && self->m_loadGeneration == generation ? self : nullptr;
    };
    m_loader = WebPageLoader::loadURL(
        url,
        [current](std::unique_ptr<WebDocument> page, std::set<std::string> images) {
            if (auto self = current())
                self->commit(std::move(page), images);
        },
        [current](const std::string& error) {
            if (auto self = current())
                self->reportFailure(error);
        });
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    m_requestedURL.clear();
    startLoad();
    m_loadedURL.clear();
    m_loadedHTML = html;
    m_baseURL = baseURL;
    std::weak_ptr<View> weak = weak_from_this();
    const unsigned generation = m_loadGeneration;
    // No failure callback is given here, so an HTML string load ends in commit, or is silenced by
    // stopLoading or a newer load.
    m_loader = WebPageLoader::loadHTML(
        html, baseURL,
        [weak, generation](std::unique_ptr<WebDocument> page, std::set<std::string> images) {
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (!self || self->m_loadGeneration != generation)
                return;
            self->commit(std::move(page), images);
        });
}

void WebView::stopLoading() {
    // Does nothing when no load is pending. Otherwise the bump silences queued finish and failure
    // reports, so the delegate hears neither. Picture downloads check the page pointer rather than
    // the generation, so they continue.
    if (!m_loading)
        return;
    ++m_loadGeneration;
    if (m_loader)
        m_loader->cancel();
    m_loader.reset();
    m_loading = false;
}

void WebView::setLayoutClock(std::shared_ptr<const Clock> clock) {
    // Only pages committed later get this clock; the page shown now keeps its own.
    m_layoutClock = std::move(clock);
}

void WebView::commit(std::unique_ptr<WebDocument> page, const std::set<std::string>& images) {
    m_page = std::move(page);
    if (m_layoutClock)
        m_page->setLayoutClock(m_layoutClock);
    // Picture state belongs to the page being replaced and is reset before the new page can ask
    // for pictures through its hooks.
    m_requestedImages.clear();
    m_waitingImages.clear();
    m_imagesOnTheirWay = 0;
    m_picturesLeftOut = false;
    std::weak_ptr<View> weak = weak_from_this();
    WebDocument::Hooks hooks;
    // The hook holds a weak pointer, so the page owned by the view does not keep the view alive.
    hooks.wantsImage = [weak](const std::string& url) {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock()))
            self->requestImage(url);
    };
    m_page->setHooks(hooks);
    // Each new page starts scrolled to the top.
    setBoundsOrigin({0, 0});
    relayout();
    // relayout drops a page whose layout took too long; its pictures are then never requested.
    if (!m_page) {
        reportFailure(kTooLong);
        return;
    }
    for (const auto& url : images)
        requestImage(url);
    reportFinish();
}

void WebView::requestImage(const std::string& url) {
    // Duplicates are ignored. The 1001st distinct URL and later ones are dropped, and the notice
    // is shown once per page.
    if (!m_page || m_requestedImages.count(url))
        return;
    if (m_requestedImages.size() >= kMaxImages) {
        if (!m_picturesLeftOut) {
            m_picturesLeftOut = true;
            showNotice();
        }
        return;
    }
    m_requestedImages.insert(url);
    m_waitingImages.push_back(url);
    downloadWaitingImages();
}

void WebView::downloadWaitingImages() {
    // With 6 URLs waiting and none on their way, 4 start now and 2 wait until callbacks free
    // slots.
    while (m_imagesOnTheirWay < kImagesAtOnce && !m_waitingImages.empty()) {
        const std::string url = m_waitingImages.front();
        m_waitingImages.pop_front();
        ++m_imagesOnTheirWay;
        std::weak_ptr<View> weak = weak_from_this();
        const WebDocument* page = m_page.get();
        ImageCache::download(url, [weak, page, url](ImagePtr image, const Bytes&) {
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            // A callback for a replaced page returns before decrementing, since commit already
            // reset the count to 0 for the new page.
            if (!self || self->m_page.get() != page)
                return;
            --self->m_imagesOnTheirWay;
            // A failed download still frees its slot and lets the queue move on.
            if (image) {
                self->m_page->setImage(url, std::move(image));
                self->scheduleRelayout();
            }
            self->downloadWaitingImages();
        });
    }
}

void WebView::scheduleRelayout() {
    // At most one timer is pending, so pictures arriving together share one layout.
    if (m_relayoutTimer != 0)
        return;
    RunLoop& loop = RunLoop::main();
    std::weak_ptr<View> weak = weak_from_this();
    // The delay runs until m_nextPictureLayout. If the last layout took 0.05 s, the next is due
    // max(0.1, 4 × 0.05) = 0.2 s later; a picture arriving 0.05 s after that layout waits 0.15 s.
    m_relayoutTimer = loop.schedule(std::max(0.0, m_nextPictureLayout - loop.now()), [weak] {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock())) {
            self->m_relayoutTimer = 0;
            self->relayout();
        }
    });
}

void WebView::relayout() {
    if (m_relayoutTimer != 0) {
        RunLoop::main().cancel(m_relayoutTimer);  // this layout shows the pictures in
        m_relayoutTimer = 0;
    }
    // The width is recorded even with no page; setFrame and layoutSubviews compare against it.
    const Size size = bounds().size;
    m_laidOutWidth = size.width;
    // Cached tiles belong to the previous layout.
    m_tiles->clear();
    double height = m_page ? m_page->layout(size.width, size.height) : 0;
    if (m_page) {
        m_nextPictureLayout =
            RunLoop::main().now() +
            std::max(kPictureLayoutGap, kPictureLayoutSpacing * m_page->lastLayoutSeconds());
    }
    const bool refused = m_page && m_page->tookTooLong();
    if (refused) {
        // Laid out once more (a picture, a new width) it would hold the app again.
        m_page.reset();
        height = 0;
    }
    m_pageHeight = height;
    showNotice();
    setNeedsDisplay();
    if (refused)
        showFailure(kRefusedText);
}

void WebView::showNotice() {
    std::string text;
    if (m_page && m_page->isCutShort())
        text = kCutShort;
    if (m_page && m_picturesLeftOut)
        text += (text.empty() ? "" : "；") + std::string(kPicturesLeftOut);
    const double width = bounds().width();
    if (!text.empty()) {
        if (!m_notice) {
            m_notice = make<Label>();
            m_notice->setFont(Font::system(13));
            m_notice->setTextColor(Color::white(0.5));
            m_notice->setTextAlignment(TextAlignment::Center);
            m_notice->setNumberOfLines(2);
            addSubview(m_notice);
        }
        m_notice->setText(text);
        m_notice->setFrame({0, m_pageHeight, width, kNoticeHeight});
    }
    if (m_notice)
        m_notice->setHidden(text.empty());
    // The label is hidden rather than removed; the content size includes the notice height only
    // while it shows.
    setContentSize({width, m_pageHeight + (text.empty() ? 0 : kNoticeHeight)});
}

void WebView::showFailure(const std::string& text) {
    // Any failure text also drops the page, so the label never covers a page. Empty text only
    // hides an existing label.
    if (!text.empty() && m_page) {
        m_page.reset();
        m_tiles->clear();
        m_pageHeight = 0;
        showNotice();
        setNeedsDisplay();
    }
    if (!text.empty() && !m_failure) {
        m_failure = make<Label>();
        m_failure->setFont(Font::system(15));
        m_failure->setTextColor(Color::white(0.5));
        m_failure->setTextAlignment(TextAlignment::Center);
        m_failure->setNumberOfLines(0);
        addSubview(m_failure);
    }
    if (!m_failure)
        return;
    m_failure->setText(text);
    m_failure->setHidden(text.empty());
    if (!text.empty()) {
        // The view scrolls to the top so the centred label is in view.
        setBoundsOrigin({0, 0});
        placeFailure();
    }
}

// In the middle of the view, as the page's place shows.
void WebView::placeFailure() {
    if (!m_failure || m_failure->isHidden())
        return;
    // The width clamps to 0 when the view is narrower than both margins; the top clamps to 0 when
    // the label is taller than the view.
    const double width = std::max(0.0, bounds().width() - 2 * kFailureMargin);
    const Size size = m_failure->sizeThatFits({width, bounds().height()});
    m_failure->setFrame(
        {kFailureMargin, std::max(0.0, (bounds().height() - size.height) / 2), width, size.height});
}

void WebView::reportLater(std::function<void(WebView&, WebViewDelegate&)> tell, bool endsLoad) {
    std::weak_ptr<View> weak = weak_from_this();
    const unsigned generation = m_loadGeneration;
    // The generation is captured when the report is queued, so a report queued before a newer load
    // or a stop is dropped. isLoading stays true until a finish or failure report runs, even when
    // no delegate is set.
    dispatchMain([weak, generation, tell = std::move(tell), endsLoad] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->m_loadGeneration != generation)
            return;
        if (endsLoad)
            self->m_loading = false;
        if (auto listener = self->delegate.lock())
            tell(*self, *listener);
    });
}

void WebView::reportStart() {
    reportLater([](WebView& view, WebViewDelegate& listener) { listener.didStartLoad(view); },
                false);
}

void WebView::reportFinish() {
    reportLater([](WebView& view, WebViewDelegate& listener) { listener.didFinishLoad(view); },
                true);
}

void WebView::reportFailure(const std::string& error) {
    // The label shows kRefusedText for kTooLong and kFailedText for any other error; the delegate
    // gets the error as it came.
    showFailure(error == kTooLong ? kRefusedText : kFailedText);
    reportLater(
        [error](WebView& view, WebViewDelegate& listener) { listener.didFailLoad(view, error); },
        true);
}

std::string WebView::title() const {
    return m_page ? m_page->title() : std::string();
}

std::string WebView::pageText() const {
    return m_page ? m_page->text() : std::string();
}

Size WebView::pageSize() const {
    return m_page ? m_page->size() : Size{};
}

Rect WebView::visibleRect() const {
    // Content coordinates, so it can be compared directly with page boxes.
    return {contentOffset(), bounds().size};
}

std::vector<WebView::ShownLink> WebView::visibleLinks() const {
    std::vector<ShownLink> shown;
    if (!m_page)
        return shown;
    const Rect visible = visibleRect();
    // Results come in the page's link order.
    for (const auto& link : m_page->links()) {
        if (const auto piece = shownPiece(link, visible))
            shown.push_back({link.text, link.url, *piece});
    }
    return shown;
}

std::vector<std::string> WebView::visibleTextBlocks() const {
    std::vector<std::string> shown;
    if (!m_page)
        return shown;
    const Rect visible = visibleRect();
    for (const auto& block : m_page->textBlocks()) {
        if (!intersection(block.box, visible).isEmpty())
            shown.push_back(block.text);
    }
    return shown;
}

void WebView::setFrame(const Rect& frame) {
    ScrollView::setFrame(frame);
    // Only a width change relayouts; a height change alone just re-centres the failure label.
    if (m_page && frame.width() != m_laidOutWidth)
        relayout();
    placeFailure();
}

void WebView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Bounds can change without setFrame, so the same width check is repeated here.
    if (m_page && bounds().width() != m_laidOutWidth)
        relayout();
    placeFailure();
}

void WebView::drawContent(cairo_t* cr) {
    if (!m_page)
        return;
    const Size size = bounds().size;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_clip(cr);
    // The tiles draw the region at presentationBoundsOrigin, clipped to the view.
    m_tiles->draw(cr, *m_page, {presentationBoundsOrigin(), size});
    cairo_restore(cr);
}

void WebView::tap(Point local) {
    const WebDocument::Link* link = m_page ? m_page->linkAt(local) : nullptr;
    if (!link) {
        ScrollView::tap(local);
        return;
    }
    const std::string url = link->url;
    // Links to addresses other than http or https are ignored, and the tap is not passed to
    // ScrollView.
    if (!WebUrl::isHttp(url))
        return;
    // A link into the page shown (a "#fragment" of its own address) does not reload it.
    const std::string& pageURL = m_loadedURL.empty() ? m_baseURL : m_loadedURL;
    const bool samePage =
        url.find('#') != std::string::npos && !pageURL.empty() &&
        WebUrl::withoutFragment(url) == WebUrl::withoutFragment(WebUrl::resolve(pageURL, ""));
    if (samePage)
        return;
    loadRequest(url);
}

std::vector<std::string> WebView::texts() const {
    std::vector<std::string> shown = visibleTextBlocks();
    for (const auto& link : visibleLinks())
        shown.push_back("link " + link.text + " -> " + link.url);
    return shown;
}

std::optional<Point> WebView::pointShowingText(const std::string& text) const {
    // Only links are searched. The first match wins, and its point is the centre of the clipped
    // visible piece.
    for (const auto& link : visibleLinks()) {
        if (link.text == text)
            return Point{link.box.midX(), link.box.midY()};
    }
    return std::nullopt;
}
