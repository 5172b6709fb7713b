/*
 * Shows pages without a browser engine. A load records the URL or HTML, strips the HTML to plain
 * text lines, marks the view for redraw, and reports the result to the delegate through
 * dispatchMain. Each load increments a generation counter, so the callback of an earlier load does
 * nothing once a newer load has started. Drawing shows the address on one gray line, a thin
 * separator under it, then at most kMaxPaintedLines lines of page text.
 */
#include "platform/ui/WebView.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Utf8.h"
#include "platform/ui/TextLayout.h"

namespace {

constexpr double kMargin = 8;
constexpr double kAddressHeight = 24;
constexpr std::size_t kMaxPaintedLines = 40;

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Decodes the entity at html[pos] == '&'; returns the characters consumed (0: not one).
std::size_t decodeEntity(std::string_view html, std::size_t pos, std::string& out) {
    const std::size_t end = html.find(';', pos);
    // The ';' must come within 10 characters of '&', so an entity name has at most 9 characters;
    // "&hellip;" at pos 0 has end 7 and is accepted.
    if (end == std::string_view::npos || end - pos > 10)
        return 0;
    const std::string name(html.substr(pos + 1, end - pos - 1));
    if (name.size() > 1 && name[0] == '#') {
        // Example: "&#x41;" gives name "#x41", hex digits "41" and code 65, and 6 characters are
        // consumed; any non-digit left over, as in "&#12a;", rejects the whole entity.
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty())
            return 0;
        char* stop = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
        if (*stop != '\0')
            return 0;
        // A NUL entity reads as U+FFFD too.
        Utf8::append(out, code == 0 ? Utf8::kReplacement
                                    : static_cast<char32_t>(std::min(code, 0x110000UL)));
        return end - pos + 1;
    }
    static const std::array<std::pair<const char*, const char*>, 13> named = {{
        {"amp", "&"},
        {"lt", "<"},
        {"gt", ">"},
        {"quot", "\""},
        {"apos", "'"},
        {"nbsp", " "},
        {"copy", "\u00A9"},
        {"reg", "\u00AE"},
        {"hellip", "\u2026"},
        {"mdash", "\u2014"},
        {"ndash", "\u2013"},
        {"middot", "\u00B7"},
        {"yen", "\u00A5"},
    }};
    // Names match exactly, so case counts: "&AMP;" is not decoded and its '&' is kept as text.
    for (const auto& [entity, text] : named) {
        if (name == entity) {
            out += text;
            return end - pos + 1;
        }
    }
    return 0;
}

bool isSkippedElement(const std::string& tag) {
    return tag == "script" || tag == "style" || tag == "head" || tag == "title" ||
           tag == "template";
}

bool isBlockElement(const std::string& tag) {
    static const std::array<const char*, 31> blocks = {
        "br",      "p",       "div",    "li",     "ul",         "ol",         "h1",     "h2",
        "h3",      "h4",      "h5",     "h6",     "tr",         "table",      "hr",     "pre",
        "section", "article", "header", "footer", "blockquote", "dt",         "dd",     "dl",
        "form",    "nav",     "aside",  "main",   "figure",     "figcaption", "address"};
    return std::any_of(blocks.begin(), blocks.end(), [&](const char* b) { return tag == b; });
}

// The end of a tag that starts at pos ('<'), quotes respected; npos when unclosed.
std::size_t tagEnd(std::string_view html, std::size_t pos) {
    // A '>' inside single or double quotes does not end the tag, so <a title="x>y"> ends at its
    // last '>'.
    char quote = 0;
    for (std::size_t i = pos + 1; i < html.size(); ++i) {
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

// Lines of the raw text with runs of white space made one space, trimmed, blank
// lines dropped.
std::string collapsed(const std::string& raw) {
    std::string out;
    std::istringstream lines(raw);
    std::string line;
    // Example: "  a \t b  \n\n c" gives "a b\nc": leading spaces are dropped, an inner run becomes
    // one space, trailing space is never added, and the blank line goes.
    while (std::getline(lines, line)) {
        std::string clean;
        bool pendingSpace = false;
        for (char c : line) {
            if (isAsciiSpace(c)) {
                pendingSpace = !clean.empty();
                continue;
            }
            if (pendingSpace)
                clean += ' ';
            pendingSpace = false;
            clean += c;
        }
        if (clean.empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += clean;
    }
    return out;
}

std::string firstLines(const std::string& text, std::size_t count) {
    std::size_t pos = 0;
    // Example: "a\nb\nc" with count 2 finds newlines at 1 and 3, leaves pos at 4, and returns
    // "a\nb"; text with fewer lines than count is returned whole.
    for (std::size_t line = 0; line < count; ++line) {
        pos = text.find('\n', pos);
        if (pos == std::string::npos)
            return text;
        ++pos;
    }
    return text.substr(0, pos - 1);
}

}  // namespace

WebView::WebView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::white());
}

bool WebView::isLoadableURL(const std::string& url) {
    // Any control character, space or DEL anywhere rejects the URL, so padded or multi-line
    // strings fail.
    if (url.empty() ||
        std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; }))
        return false;
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = url[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    // about: URLs need no host, so "about:blank" passes here.
    if (lowered(std::string_view(url).substr(0, colon)) == "about")
        return true;
    if (url.compare(colon, 3, "://") != 0)
        return false;
    // The authority ends at the first '/', '?' or '#', or runs to the end of the string when none
    // follows.
    std::string authority = url.substr(colon + 3, url.find_first_of("/?#", colon + 3) - colon - 3);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        return close != std::string::npos && close > 1;
    }
    const std::string host = authority.substr(0, authority.find(':'));
    return !host.empty();
}

std::string WebView::textContent(const std::string& html) {
    const std::string_view source(html);
    std::string raw;
    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '&') {
            const std::size_t used = decodeEntity(source, i, raw);
            if (used) {
                i += used;
                continue;
            }
            raw += c;
            ++i;
            continue;
        }
        if (c != '<') {
            raw += c;
            ++i;
            continue;
        }
        // An unclosed comment swallows the rest of the document.
        if (source.substr(i, 4) == "<!--") {
            const std::size_t close = source.find("-->", i + 4);
            i = close == std::string_view::npos ? source.size() : close + 3;
            continue;
        }
        // nameStart skips the '/' of a closing tag; only a letter, '!' or '?' there makes a tag,
        // so "a < b" and "x <3" keep their '<' as text.
        const std::size_t nameStart = i + 1 + (i + 1 < source.size() && source[i + 1] == '/');
        const bool isTag = nameStart < source.size() &&
                           (std::isalpha(static_cast<unsigned char>(source[nameStart])) ||
                            source[nameStart] == '!' || source[nameStart] == '?');
        const std::size_t end = isTag ? tagEnd(source, i) : std::string_view::npos;
        if (end == std::string_view::npos) {
            raw += c;  // a bare "<" in the text
            ++i;
            continue;
        }
        std::size_t nameEnd = nameStart;
        while (nameEnd < end && std::isalnum(static_cast<unsigned char>(source[nameEnd])))
            ++nameEnd;
        const std::string tag = lowered(source.substr(nameStart, nameEnd - nameStart));
        const bool closing = source[i + 1] == '/';
        i = end + 1;
        // The contents of script, style, head, title and template are dropped up to the first "</"
        // plus the tag name, matched without regard to case; a self-closed "<script/>" skips
        // nothing.
        if (!closing && isSkippedElement(tag) && source[end - 1] != '/') {
            const std::string lowerRest = lowered(source.substr(i));
            const std::size_t close = lowerRest.find("</" + tag);
            if (close == std::string::npos) {
                i = source.size();
                continue;
            }
            const std::size_t closeEnd = tagEnd(source, i + close);
            i = closeEnd == std::string_view::npos ? source.size() : closeEnd + 1;
            continue;
        }
        // Block tags, opening or closing, become line breaks; any other tag is removed without a
        // trace, so "a<b>c</b>" reads "ac".
        if (isBlockElement(tag))
            raw += '\n';
    }
    return collapsed(raw);
}

void WebView::loadRequest(const std::string& url) {
    m_requestedURL = url;
    // An unloadable URL still clears the page and records what was asked for, then reports the
    // error instead of a load.
    if (!isLoadableURL(url)) {
        showPage("", "", "");
        reportLater("unsupported URL");
        return;
    }
    showPage(url, "", "");
    reportLater("");
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    showPage("", html, baseURL);
    reportLater("");
}

void WebView::showPage(const std::string& url, const std::string& html,
                       const std::string& baseURL) {
    m_loadedURL = url;
    m_loadedHTML = html;
    m_baseURL = baseURL;
    m_pageText = textContent(html);
    setNeedsDisplay();
}

void WebView::reportLater(const std::string& error) {
    // Incrementing the generation makes any earlier pending report drop out. m_loading stays true
    // only for a successful load until its report runs.
    const unsigned generation = ++m_loadGeneration;
    m_loading = error.empty();
    std::weak_ptr<View> weak = weak_from_this();
    dispatchMain([weak, generation, error] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->m_loadGeneration != generation)
            return;
        auto listener = self->delegate.lock();
        if (!error.empty()) {
            if (listener)
                listener->didFailLoad(*self, error);
            return;
        }
        if (listener)
            listener->didStartLoad(*self);
        // m_loading is cleared before didFinishLoad, so the delegate sees the load as finished;
        // the delegate is locked again because didStartLoad may have released it.
        self->m_loading = false;
        if (auto stillListening = self->delegate.lock())
            stillListening->didFinishLoad(*self);
    });
}

std::string WebView::displayedAddress() const {
    if (!m_loadedURL.empty())
        return m_loadedURL;
    // HTML content shows its base URL only if that would be loadable; otherwise, and for an empty
    // page, the address reads "about:blank".
    if (!m_loadedHTML.empty() && isLoadableURL(m_baseURL))
        return m_baseURL;
    return "about:blank";
}

void WebView::drawContent(cairo_t* cr) {
    const Rect area = bounds();
    // Example: 320 by 480 bounds give a text width of 304 and a body height limit of 480 - 24 - 16
    // = 440.
    const double width = std::max(0.0, area.width() - 2 * kMargin);
    TextStyle address;
    address.font = Font::system(12);
    address.color = Color::gray();
    address.width = width;
    address.maxLines = 1;
    drawTextInRect(cr, displayedAddress(), address,
                   {area.x() + kMargin, area.y(), width, kAddressHeight});

    // A light gray separator, half a unit tall, runs the full width just under the address line.
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_rectangle(cr, area.x(), area.y() + kAddressHeight, area.width(), 0.5);
    cairo_fill(cr);

    if (m_pageText.empty())
        return;
    TextStyle body;
    body.font = Font::system(15);
    body.color = Color::black();
    body.width = width;
    // The height limit never drops below 1, even in a view shorter than the address line and
    // margins.
    body.maxHeight = std::max(1.0, area.height() - kAddressHeight - 2 * kMargin);
    TextLayout(firstLines(m_pageText, kMaxPaintedLines), body, cr)
        .draw(cr, {area.x() + kMargin, area.y() + kAddressHeight + kMargin});
}

std::vector<std::string> WebView::texts() const {
    // Only the address is reported, not the page text.
    return {displayedAddress()};
}
