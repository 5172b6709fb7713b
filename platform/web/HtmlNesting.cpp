#include "platform/web/HtmlNesting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace HtmlNesting {

namespace {

bool isOneOf(std::string_view name, const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that hold no others, or that the parser closes by itself when a
// sibling starts: neither deepens a page.
bool isFlat(std::string_view name) {
    static constexpr std::array<std::string_view, 28> names = {
        "area",   "base",  "br",    "col",   "embed",    "hr",       "img",
        "input",  "link",  "meta",  "param", "source",   "track",    "wbr",
        "p",      "li",    "dt",    "dd",    "tr",       "td",       "th",
        "option", "thead", "tbody", "tfoot", "colgroup", "optgroup", "rt"};
    return isOneOf(name, names);
}

// Elements whose content is text up to their end tag.
bool isRawText(std::string_view name) {
    static constexpr std::array<std::string_view, 6> names = {"script", "style", "textarea",
                                                              "title",  "xmp",   "noembed"};
    return isOneOf(name, names);
}

std::size_t tagEnd(std::string_view html, std::size_t from) {
    char quote = 0;
    for (std::size_t i = from; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Where "</name" starts from `from` on, in any case; found without copying the rest,
// so that many raw-text elements cost no more than one pass each.
std::size_t endTagOf(std::string_view html, std::size_t from, std::string_view name) {
    for (std::size_t at = html.find("</", from); at != std::string_view::npos;
         at = html.find("</", at + 2)) {
        if (lowered(html.substr(at + 2, name.size())) == name)
            return at;
    }
    return std::string_view::npos;
}

// Drawings and formulas: inside them "<x/>" closes itself, as it does not in HTML.
bool isForeign(std::string_view name) {
    return name == "svg" || name == "math";
}

}  // namespace

std::string limited(const std::string& page, int maxDepth) {
    const std::string_view html(page);
    std::string out;
    int depth = 0;
    // The depth of the outermost drawing or formula open, 0 outside any.
    int foreignFrom = 0;
    bool changed = false;
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t open = html.find('<', i);
        if (open == std::string_view::npos) {
            out.append(html.substr(i));
            break;
        }
        out.append(html.substr(i, open - i));
        if (html.substr(open, 4) == "<!--") {
            const std::size_t close = html.find("-->", open + 4);
            const std::size_t end = close == std::string_view::npos ? html.size() : close + 3;
            out.append(html.substr(open, end - open));
            i = end;
            continue;
        }
        const bool closing = open + 1 < html.size() && html[open + 1] == '/';
        std::size_t nameStart = open + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        const std::size_t end =
            nameEnd > nameStart ? tagEnd(html, nameEnd) : std::string_view::npos;
        if (end == std::string_view::npos) {
            out += '<';
            i = open + 1;
            continue;
        }
        const std::string name = lowered(html.substr(nameStart, nameEnd - nameStart));
        // HTML reads "<div/>" as an open div: only void and foreign elements close so.
        const bool selfClosing =
            html[end - 1] == '/' && (foreignFrom > 0 || isFlat(name) || isForeign(name));
        std::size_t next = end + 1;
        if (!closing && isRawText(name) && !selfClosing) {
            const std::size_t close = endTagOf(html, next, name);
            next = close == std::string_view::npos ? html.size() : close;
        }
        bool keep = true;
        if (!isFlat(name) && !selfClosing && !isRawText(name)) {
            if (closing) {
                keep = depth <= maxDepth;
                if (depth == foreignFrom)
                    foreignFrom = 0;
                depth = std::max(0, depth - 1);
            } else {
                ++depth;
                keep = depth <= maxDepth;
                if (foreignFrom == 0 && isForeign(name))
                    foreignFrom = depth;
            }
        }
        if (keep) {
            out.append(html.substr(open, next - open));
        } else {
            changed = true;
        }
        i = next;
    }
    return changed ? out : page;
}

}  // namespace HtmlNesting
