#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/render/Image.h"
#include "platform/web/PageWork.h"
#include "platform/web/ShapedText.h"

typedef struct _cairo cairo_t;
class Clock;

// One parsed HTML page laid out by litehtml: its boxes, text, links and
// pictures, painted with cairo. Coordinates are CSS pixels (points) from the
// page's top-left corner.
class WebDocument {
public:
    struct Hooks {
        // A picture the page refers to (http or https).
        std::function<void(const std::string& url)> wantsImage;
    };
    // A run of text as a reader sees it: one block (paragraph, cell, item) of the page.
    struct TextBlock {
        std::string text;
        Rect box;
    };
    struct Link {
        std::string text;
        std::string url;           // resolved; may be of any scheme
        std::vector<Rect> pieces;  // one box per word or picture of the link
    };

    // Parses the UTF-8 page. Style sheets the page links or imports are taken from
    // styleSheets by their resolved URL; those not there are listed by
    // missingStyleSheets(). Its work is measured on the processor clock given (the
    // thread's if none).
    WebDocument(const std::string& html, const std::string& pageUrl,
                const std::map<std::string, std::string>& styleSheets, Hooks hooks,
                PageWork::Clock processorClock = {});
    ~WebDocument();
    WebDocument(const WebDocument&) = delete;
    WebDocument& operator=(const WebDocument&) = delete;

    // Replaces the hooks given at parsing (a page may ask for pictures again when
    // its media change).
    void setHooks(Hooks hooks);
    const std::set<std::string>& missingStyleSheets() const;
    const std::string& baseUrl() const;
    const std::string& title() const;
    // The page's HTML went on past what a page is read from: this is its start.
    void setCutShort(bool cut);
    bool isCutShort() const;

    // A picture that arrived; the page needs a new layout to show it at its size.
    void setImage(const std::string& url, ImagePtr image);
    // Lays the page out for a viewport; returns the page's height.
    double layout(double width, double viewportHeight);
    // The page took more work than any page may (PageWork: its styling and a layout
    // took seconds of processor time, and were cut short) or its last layout took
    // longer than any page may (seconds of real time): the page is not to be shown nor
    // laid out again.
    static constexpr double kMaxLayoutSeconds = 5;
    bool tookTooLong() const;
    // The real time the last layout took, on the layout's clock: the system's steady
    // time unless another is set (a test's, to stand for a slow page).
    double lastLayoutSeconds() const;
    void setLayoutClock(std::shared_ptr<const Clock> clock);
    // The text measured and painted so far.
    const ShapedText& shapedText() const;
    Size size() const;
    // Paints the part of the page inside `visible` with its top-left at the
    // context's origin. False when a picture of it drew nothing until its file, gone,
    // is fetched again: the part is to be painted again.
    bool draw(cairo_t* cr, const Rect& visible) const;

    std::vector<TextBlock> textBlocks() const;
    std::vector<Link> links() const;
    // The link under a page point, or none.
    const Link* linkAt(Point point) const;
    // The text of the whole page, one block a line.
    std::string text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
