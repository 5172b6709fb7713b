/*
 * Wraps one litehtml document, built from a page's UTF-8 markup with a WebPageContainer and a
 * context shared by all pages. Impl holds the shared state: the style sheets and images the
 * container reads, the container, the document and the last size. layout renders at a width within
 * the container's PageWork budget and records each picture's largest box; draw paints a visible
 * band, skipping blocks outside it; text blocks and links are collected from the laid-out tree on
 * first request and kept until the next layout.
 */
#include "platform/web/WebDocument.h"

#include <cairo.h>

// litehtml's element headers need its main header first.
// clang-format off
#include <litehtml/litehtml.h>
#include <litehtml/el_image.h>
#include <litehtml/el_text.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/web/UserAgentStyle.h"
#include "platform/web/WebPageContainer.h"

namespace {

// Pixels added around each link piece, so a tap just beside a word or picture still hits the link.
constexpr double kLinkSlop = 2;

// Built once, on first use, with the master style sheet and never freed, so every document shares
// it.
litehtml::context& sharedContext() {
    static litehtml::context* context = [] {
        auto* c = new litehtml::context;
        c->load_master_stylesheet(UserAgentStyle::css());
        return c;
    }();
    return *context;
}

Rect rectOf(const litehtml::position& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.width),
            static_cast<double>(p.height)};
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const double left = std::min(a.minX(), b.minX()), top = std::min(a.minY(), b.minY());
    return {left, top, std::max(a.maxX(), b.maxX()) - left, std::max(a.maxY(), b.maxY()) - top};
}

// Inline kinds continue the current text block; every other display, such as block, list-item or
// table, breaks it.
bool isBlockLike(litehtml::style_display display) {
    switch (display) {
        case litehtml::display_inline:
        case litehtml::display_inline_text:
        case litehtml::display_inline_block:
        case litehtml::display_inline_table:
            return false;
        default:
            return true;
    }
}

bool isText(const litehtml::element& el) {
    return dynamic_cast<const litehtml::el_text*>(&el) != nullptr;
}

bool isImage(const litehtml::element& el) {
    return dynamic_cast<const litehtml::el_image*>(&el) != nullptr;
}

// Collects what a reader sees: text blocks in page order, and the links with
// the boxes of their words and pictures.
class TextCollector {
public:
    // linkIndex is the link whose text and boxes this subtree feeds, -1 outside any link.
    void visit(const litehtml::element::ptr& el, int linkIndex) {
        if (isText(*el)) {
            addText(*el, linkIndex);
            return;
        }
        // A hidden element is dropped with all its children; breaks are kept even when not
        // visible.
        if (!el->is_visible() && !el->is_break())
            return;
        if (el->is_break()) {
            endBlock();
            return;
        }
        const bool block = isBlockLike(el->get_display());
        if (block)
            endBlock();
        const char* tag = el->get_tagName();
        // Only an a with href opens a link; an inner one takes over from an outer, so nested text
        // feeds only the innermost.
        const char* href = tag && std::string_view(tag) == "a" ? el->get_attr("href") : nullptr;
        if (href) {
            linkIndex = static_cast<int>(links.size());
            links.push_back({"", href, {}});
        }
        // A picture's box counts as a link piece, and its alt text is read as text at that box.
        if (isImage(*el)) {
            const Rect box = rectOf(el->get_placement());
            if (linkIndex >= 0 && !box.isEmpty())
                links[static_cast<std::size_t>(linkIndex)].pieces.push_back(box);
            const char* alt = el->get_attr("alt");
            if (alt && *alt)
                append(alt, box, linkIndex);
        }
        for (std::size_t i = 0; i < el->get_children_count(); ++i)
            visit(el->get_child(static_cast<int>(i)), linkIndex);
        if (block)
            endBlock();
    }

    // Trailing spaces are trimmed and an empty block is dropped, so blocks holding only whitespace
    // never appear.
    void endBlock() {
        while (!current.text.empty() && current.text.back() == ' ')
            current.text.pop_back();
        if (!current.text.empty())
            blocks.push_back(current);
        current = {};
        pendingSpace = false;
    }

    std::vector<WebDocument::TextBlock> blocks;
    std::vector<WebDocument::Link> links;

private:
    void addText(litehtml::element& el, int linkIndex) {
        // Whitespace becomes one pending space, written only before the next word: "Hello", a
        // space, then "world" gives "Hello world", and a block never starts with a space.
        if (el.is_white_space()) {
            pendingSpace = true;
            if (linkIndex >= 0)
                linkSpace(linkIndex);
            return;
        }
        if (el.skip())
            return;
        std::string text;
        el.get_text(text);
        append(text, rectOf(el.get_placement()), linkIndex);
    }

    // A link gets one space between words and none at its start; trailing ones are trimmed when
    // collected.
    void linkSpace(int linkIndex) {
        std::string& text = links[static_cast<std::size_t>(linkIndex)].text;
        if (!text.empty() && text.back() != ' ')
            text += ' ';
    }

    void append(const std::string& text, const Rect& box, int linkIndex) {
        if (pendingSpace && !current.text.empty())
            current.text += ' ';
        pendingSpace = false;
        current.text += text;
        current.box = unite(current.box, box);
        if (linkIndex < 0)
            return;
        WebDocument::Link& link = links[static_cast<std::size_t>(linkIndex)];
        link.text += text;
        if (!box.isEmpty())
            link.pieces.push_back(box);
    }

    WebDocument::TextBlock current;
    bool pendingSpace = false;
};

// Blocks in normal flow that lie wholly outside the painted area are marked
// skipped while it is painted, so that painting a band of a long page does not
// walk the whole page. Returns what it marked, for unmarking.
constexpr int kCullMargin = 64;

// Only children in normal flow that display as block or list item are culled or searched;
// positioned, floating and other children are left alone.
void cullOutside(const litehtml::element::ptr& el, const litehtml::position& area,
                 std::vector<litehtml::element::ptr>& culled) {
    for (std::size_t i = 0; i < el->get_children_count(); ++i) {
        const litehtml::element::ptr child = el->get_child(static_cast<int>(i));
        const litehtml::style_display display = child->get_display();
        if (child->skip() ||
            (display != litehtml::display_block && display != litehtml::display_list_item) ||
            child->is_positioned() || child->get_float() != litehtml::float_none)
            continue;
        // The box is widened by kCullMargin above and below: a child at y 0, height 900 spans -64
        // to 964, so with the area starting at 1000 it is skipped.
        litehtml::position box = child->get_placement();
        box.y -= kCullMargin;
        box.height += 2 * kCullMargin;
        if (box.bottom() < area.top() || box.top() > area.bottom()) {
            child->skip(true);
            culled.push_back(child);
        } else {
            // A child overlapping the area is kept, and its own children are checked the same way.
            cullOutside(child, area, culled);
        }
    }
}

// The largest box each picture is laid out in, by its resolved address.
std::map<std::string, litehtml::size> largestPictureBoxes(const litehtml::element::ptr& root,
                                                          const WebPageContainer& container) {
    // Walks the tree with its own stack; a picture placed at 100x50 and at 80x70 keeps 100x70,
    // width and height taken separately.
    std::map<std::string, litehtml::size> largest;
    std::vector<litehtml::element::ptr> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        const litehtml::element::ptr el = stack.back();
        stack.pop_back();
        const char* src = isImage(*el) ? el->get_attr("src") : nullptr;
        if (src) {
            const litehtml::position box = el->get_placement();
            litehtml::size& most = largest[container.resolve(src)];
            most.width = std::max(most.width, box.width);
            most.height = std::max(most.height, box.height);
        }
        for (std::size_t i = 0; i < el->get_children_count(); ++i)
            stack.push_back(el->get_child(static_cast<int>(i)));
    }
    return largest;
}

}  // namespace

struct WebDocument::Impl {
    std::map<std::string, std::string> styleSheets;
    std::map<std::string, ImagePtr> images;
    std::unique_ptr<WebPageContainer> container;
    litehtml::document::ptr document;
    Size size;
    // Wall-clock time of each render, apart from the processor clock the container's PageWork
    // reads.
    std::shared_ptr<const Clock> layoutClock = std::make_shared<SystemClock>();
    double layoutSeconds = 0;
    bool cutShort = false;
    // Filled by collect on first use and cleared by layout, so text and links match the last
    // layout.
    mutable std::optional<TextCollector> collected;

    const TextCollector& collect() const {
        if (collected)
            return *collected;
        collected.emplace();
        if (document && document->root())
            collected->visit(document->root(), -1);
        collected->endBlock();
        // Link addresses are resolved against the page here, and their trailing spaces trimmed.
        for (auto& link : collected->links) {
            while (!link.text.empty() && link.text.back() == ' ')
                link.text.pop_back();
            link.url = container->resolve(link.url.c_str());
        }
        return *collected;
    }
};

WebDocument::WebDocument(const std::string& html, const std::string& pageUrl,
                         const std::map<std::string, std::string>& styleSheets, Hooks hooks,
                         PageWork::Clock processorClock)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->styleSheets = styleSheets;
    WebPageContainer::Hooks containerHooks;
    containerHooks.wantsImage = std::move(hooks.wantsImage);
    m_impl->container = std::make_unique<WebPageContainer>(
        pageUrl, m_impl->styleSheets, m_impl->images, containerHooks, std::move(processorClock));
    m_impl->document =
        litehtml::document::createFromUTF8(html.c_str(), m_impl->container.get(), &sharedContext());
}

WebDocument::~WebDocument() {
    // The document's fonts go back to the container, so it goes first.
    m_impl->document.reset();
}

void WebDocument::setHooks(Hooks hooks) {
    WebPageContainer::Hooks containerHooks;
    containerHooks.wantsImage = std::move(hooks.wantsImage);
    m_impl->container->setHooks(std::move(containerHooks));
}

const std::set<std::string>& WebDocument::missingStyleSheets() const {
    return m_impl->container->missingStyleSheets();
}

const std::string& WebDocument::baseUrl() const {
    return m_impl->container->baseUrl();
}

const std::string& WebDocument::title() const {
    return m_impl->container->title();
}

void WebDocument::setCutShort(bool cut) {
    m_impl->cutShort = cut;
}

bool WebDocument::isCutShort() const {
    return m_impl->cutShort;
}

void WebDocument::setImage(const std::string& url, ImagePtr image) {
    m_impl->images[url] = std::move(image);
}

// Returns the laid-out height, or 0 with an empty size when there is no document or the work
// budget is already spent.
double WebDocument::layout(double width, double viewportHeight) {
    m_impl->collected.reset();
    // Widths are floored to whole pixels and kept at least 1: 320.7 gives 320, 0.4 gives 1.
    const int w = std::max(1, static_cast<int>(std::floor(width)));
    m_impl->container->setViewport(w, std::max(0, static_cast<int>(std::floor(viewportHeight))));
    PageWork& work = m_impl->container->work();
    if (!m_impl->document || work.isSpent()) {
        m_impl->size = {};
        return 0;
    }
    // Called before rendering, so this layout's deadline is set from what the styling left.
    work.startLayout();
    const double start = m_impl->layoutClock->steadyNow();
    m_impl->document->media_changed();
    m_impl->document->render(w);
    m_impl->layoutSeconds = m_impl->layoutClock->steadyNow() - start;
    m_impl->size = {static_cast<double>(m_impl->document->width()),
                    static_cast<double>(m_impl->document->height())};
    m_impl->container->setLargestBoxes(
        largestPictureBoxes(m_impl->document->root(), *m_impl->container));
    return m_impl->size.height;
}

// True when processor work ran out, so content was skipped, or when the last render's wall time
// passed kMaxLayoutSeconds.
bool WebDocument::tookTooLong() const {
    return m_impl->container->work().isSpent() || m_impl->layoutSeconds > kMaxLayoutSeconds;
}

double WebDocument::lastLayoutSeconds() const {
    return m_impl->layoutSeconds;
}

void WebDocument::setLayoutClock(std::shared_ptr<const Clock> clock) {
    m_impl->layoutClock = std::move(clock);
}

const ShapedText& WebDocument::shapedText() const {
    return m_impl->container->shapedText();
}

Size WebDocument::size() const {
    return m_impl->size;
}

// Returns false when painting missed a picture, judged by the container's miss count rising during
// the draw; with no document nothing is painted and the result is true.
bool WebDocument::draw(cairo_t* cr, const Rect& visible) const {
    if (!m_impl->document)
        return true;
    const int x = static_cast<int>(std::floor(visible.x()));
    const int y = static_cast<int>(std::floor(visible.y()));
    // The visible rect is rounded outward and one pixel added: x 10.5, width 100.2 gives a drawing
    // origin of 10 and a clip 102 wide.
    const litehtml::position clip(0, 0, static_cast<int>(std::ceil(visible.width())) + 1,
                                  static_cast<int>(std::ceil(visible.height())) + 1);
    std::vector<litehtml::element::ptr> culled;
    if (const auto root = m_impl->document->root())
        cullOutside(root, litehtml::position(x, y, clip.width, clip.height), culled);
    cairo_save(cr);
    // With x 10.5 the context moves by -0.5 and litehtml draws at -10, so page x 10.5 lands at 0.
    cairo_translate(cr, x - visible.x(), y - visible.y());
    const std::size_t missed = m_impl->container->picturesMissed();
    m_impl->document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), -x, -y, &clip);
    cairo_restore(cr);
    // Culled blocks are unmarked so later layouts, draws and text collection see the whole page.
    for (const auto& el : culled)
        el->skip(false);
    return m_impl->container->picturesMissed() == missed;
}

std::vector<WebDocument::TextBlock> WebDocument::textBlocks() const {
    return m_impl->collect().blocks;
}

std::vector<WebDocument::Link> WebDocument::links() const {
    return m_impl->collect().links;
}

// Checks links last to first, so an inner link is found before the outer one holding it; a piece
// at x 10, width 30 answers from x 8 to 42.
const WebDocument::Link* WebDocument::linkAt(Point point) const {
    const auto& links = m_impl->collect().links;
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        for (const Rect& piece : it->pieces) {
            const Rect area{piece.x() - kLinkSlop, piece.y() - kLinkSlop,
                            piece.width() + 2 * kLinkSlop, piece.height() + 2 * kLinkSlop};
            if (area.contains(point))
                return &*it;
        }
    }
    return nullptr;
}

std::string WebDocument::text() const {
    std::string out;
    for (const auto& block : m_impl->collect().blocks) {
        if (!out.empty())
            out += '\n';
        out += block.text;
    }
    return out;
}
