#include "platform/web/HtmlNesting.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/foundation/Utf8.h"
#include "platform/web/BoundedHtmlParse.h"
#include "platform/web/PageBudget.h"
#include "platform/web/ParsedTreeMarkup.h"

namespace HtmlNesting {

namespace {

// The first start of a page tried: small, so that a start is found even when the
// whole page's try took most of the time (a slow or loaded processor).
constexpr std::size_t kFirstStart = 4 * 1024;
// Past the bytes, the step is halved until the start found is within a quarter of
// the longest one, or within this many bytes.
constexpr std::size_t kCloseEnough = 1024;

// Markup written from a tree builds back into it but for the few trees that no
// markup gives (from the parser's own oddities): what it builds is checked, and
// written again from that.
constexpr int kWritings = 3;

std::string written(const GumboOutput& tree, int maxDepth) {
    std::string markup = ParsedTreeMarkup::write(tree, maxDepth, PageBudget::kMaxElements);
    for (int writing = 1; writing <= kWritings; ++writing) {
        const BoundedHtmlParse parse(markup, BoundedHtmlParse::threadSeconds() + kMaxParseSeconds,
                                     BoundedHtmlParse::Errors::Ignored);
        if (!parse.output())
            break;
        // Elements that hold no others stay one level below the depth.
        if (ParsedTreeMarkup::depthOf(*parse.output()) <= maxDepth + 1)
            return markup;
        markup = ParsedTreeMarkup::write(*parse.output(), maxDepth, PageBudget::kMaxElements);
    }
    return "";
}

// The start of the page of about `size` bytes, cut at a character boundary.
std::size_t startAt(std::string_view html, std::size_t size) {
    size = std::min(size, html.size());
    while (size > 0 && size < html.size() && Utf8::isContinuation(html[size]))
        --size;
    return size;
}

// The length of a long start of the page that the parser builds within its budget
// (0 when none does), its errors ignored (a start ends inside all the elements open
// there, each an error). Starts are tried from a small one, each twice as long as the
// last, so that a page on which the parser is slow (on a deep tree each tag may cost
// as much as the tree is deep) still shows a start within the time; past the bytes,
// the step is halved.
std::size_t fittingStart(std::string_view html, double deadline) {
    const auto fits = [&](std::size_t size, bool& outOfTime) {
        const BoundedHtmlParse parse(html.substr(0, size), deadline,
                                     BoundedHtmlParse::Errors::Ignored);
        outOfTime = parse.ranOutOfTime();
        return parse.output() != nullptr;
    };
    std::size_t fitting = 0;
    std::size_t past = html.size() + 1;
    bool outOfTime = false;
    for (std::size_t size = startAt(html, kFirstStart);; size = startAt(html, 2 * size)) {
        if (!fits(size, outOfTime)) {
            past = size;
            break;
        }
        fitting = size;
        if (size == html.size())
            return fitting;
    }
    while (!outOfTime && past - fitting > std::max(kCloseEnough, fitting / 4)) {
        const std::size_t size = startAt(html, fitting + (past - fitting) / 2);
        if (size <= fitting)
            break;
        (fits(size, outOfTime) ? fitting : past) = size;
    }
    return fitting;
}

}  // namespace

std::string limited(const std::string& page, int maxDepth) {
    // The engine reads a page up to its first NUL.
    const std::string_view html(page.c_str());
    const double started = BoundedHtmlParse::threadSeconds();
    {
        // As the engine parses it, in half the time.
        const BoundedHtmlParse whole(html, started + kMaxParseSeconds / 2);
        if (const GumboOutput* tree = whole.output()) {
            if (whole.recordedEveryError() && ParsedTreeMarkup::depthOf(*tree) <= maxDepth)
                return page;
            return written(*tree, maxDepth);
        }
    }
    const std::size_t fitting = fittingStart(html, started + kMaxParseSeconds);
    // Built once more to be written (rather than kept while longer starts were tried,
    // which would hold twice the parser's bytes): it was built within them before.
    const BoundedHtmlParse start(html.substr(0, fitting),
                                 BoundedHtmlParse::threadSeconds() + kMaxParseSeconds,
                                 BoundedHtmlParse::Errors::Ignored);
    return start.output() ? written(*start.output(), maxDepth) : std::string();
}

}  // namespace HtmlNesting
