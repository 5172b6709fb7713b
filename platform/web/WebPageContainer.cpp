/*
 * Adapts litehtml to Pango and cairo: litehtml calls the container's overrides to resolve URLs,
 * split and measure text, create fonts and paint backgrounds, borders, text, list markers and
 * pictures. Font handles are heap WebFont pointers, each holding a Pango layout and metrics from a
 * cache shared by the container. Drawing handles are cairo contexts. Each paint call saves the
 * context, reapplies the clip stack that set_clip and del_clip keep, and restores the context at
 * the end. URLs resolve against m_baseUrl, which set_base_url may change, so the order of those
 * calls matters. Text, font and style-sheet work is charged to the page's budget, and whatever
 * exceeds it is dropped.
 */
#include "platform/web/WebPageContainer.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/foundation/Utf8.h"
#include "platform/render/DecodedPictureBudget.h"
#include "platform/ui/TextLayout.h"
#include "platform/web/WebUrl.h"

namespace {

constexpr int kDefaultFontSize = 16;
// set_clip uses this for an axis litehtml marks as unbounded: the box starts at -1e7 and spans
// 2e7, values that still fit in an int.
constexpr double kHuge = 1.0e7;
// Comma-separated family lists handed whole to Pango; familiesFor picks one of these three, so a
// page's own font names never reach Pango.
constexpr const char* kSansFamilies = "WenQuanYi Micro Hei,DejaVu Sans";
constexpr const char* kSerifFamilies = "DejaVu Serif,WenQuanYi Micro Hei";
constexpr const char* kMonoFamilies = "DejaVu Sans Mono,WenQuanYi Micro Hei Mono";

// One font the page uses, with its metrics and a cache of word widths.
struct WebFont {
    // Owned by this WebFont and freed in the destructor.
    PangoFontDescription* description = nullptr;
    // One layout per font, reused for every measure and paint; each call replaces its text before
    // reading extents.
    PangoLayout* layout = nullptr;
    // Copied from the container's metrics cache when the font is created.
    WebPageContainer::FontMetrics metrics;
    // litehtml decoration bit flags, tested in draw_text.
    unsigned decoration = 0;
    // Width cache keyed by the exact text bytes. A word that the work budget refused stays here
    // with width 0.
    std::unordered_map<std::string, int> widths;

    // Runs when litehtml hands the handle back to delete_font.
    ~WebFont() {
        if (layout)
            g_object_unref(layout);
        if (description)
            pango_font_description_free(description);
    }
};

// The handle is the pointer create_font returned; it is cast back without any check.
WebFont* fontOf(litehtml::uint_ptr handle) {
    return reinterpret_cast<WebFont*>(handle);
}

// litehtml's drawing handle is taken as a cairo context.
cairo_t* contextOf(litehtml::uint_ptr hdc) {
    return reinterpret_cast<cairo_t*>(hdc);
}

// Pango units to pixels, e.g. 16384 units / PANGO_SCALE (1024) = 16.0.
double pangoPixels(int units) {
    return static_cast<double>(units) / PANGO_SCALE;
}

// Lowers byte by byte, so only ASCII letters change; UTF-8 bytes above 127 stay as they are in the
// default C locale.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The installed families for a CSS font-family list: the first family of a
// known kind decides; anything else reads as the platform's sans-serif face.
const char* familiesFor(const char* faceName) {
    // A null face reads as an empty list: the loop then sees one empty family and falls through to
    // sans.
    std::string list = lowered(faceName ? faceName : "");
    std::size_t start = 0;
    // `<=` lets the family after the last comma be tested; once it is, start becomes size + 1 and
    // the loop ends.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        std::string family = list.substr(start, end - start);
        // Quotes and all spaces go, so "'Times New Roman'" becomes "timesnewroman" and matches
        // "times". Empty entries such as the gap in "a,,b" are skipped below.
        std::erase_if(family, [](char c) { return c == '"' || c == '\'' || c == ' '; });
        start = end + 1;
        // Mono is tested first, so "DejaVu Sans Mono" or "Courier New" pick the mono list even
        // though they hold other words.
        if (family == "monospace" || family.find("mono") != std::string::npos ||
            family.find("courier") != std::string::npos ||
            family.find("consolas") != std::string::npos)
            return kMonoFamilies;
        if (family == "serif" || family.find("times") != std::string::npos ||
            family.find("georgia") != std::string::npos ||
            family.find("song") != std::string::npos || family.find("宋") != std::string::npos)
            return kSerifFamilies;
        // Only the first non-empty family decides: "Arial, monospace" gives sans, because "arial"
        // matches neither test above.
        if (!family.empty())
            return kSansFamilies;
    }
    return kSansFamilies;
}

// litehtml channels run 0–255 and cairo's run 0–1, e.g. 128 → about 0.502.
void setColor(cairo_t* cr, const litehtml::web_color& color) {
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0);
}

// A box with rounded corners (circular, the smaller of each corner's radii).
void addRoundedBox(cairo_t* cr, const litehtml::position& box,
                   const litehtml::border_radiuses& radius) {
    const double x = box.x, y = box.y, w = box.width, h = box.height;
    // No corner may exceed half the shorter side, so arcs never cross: in a 40×20 box a radius of
    // 30 becomes 10.
    const double limit = std::min(w, h) / 2;
    const auto corner = [&](int rx, int ry) {
        // Elliptic radii become circular by taking the smaller one; negative values become 0.
        return std::clamp(static_cast<double>(std::min(rx, ry)), 0.0, limit);
    };
    const double tl = corner(radius.top_left_x, radius.top_left_y);
    const double tr = corner(radius.top_right_x, radius.top_right_y);
    const double br = corner(radius.bottom_right_x, radius.bottom_right_y);
    const double bl = corner(radius.bottom_left_x, radius.bottom_left_y);
    // With no rounded corner the path is a plain rectangle.
    if (tl <= 0 && tr <= 0 && br <= 0 && bl <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // The new sub-path keeps the first arc from being joined to any current point. Corners are
    // traced clockwise from the top right, and a zero radius adds just the corner point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
    cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
    cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A side counts as drawn only with positive width, a visible style and a colour that is not fully
// transparent.
bool isDrawn(const litehtml::border& side) {
    return side.width > 0 && side.style != litehtml::border_style_none &&
           side.style != litehtml::border_style_hidden && side.color.alpha > 0;
}

// Equal width, style and all four colour channels; draw_borders needs this for all four sides to
// take its single-stroke path.
bool sameBorder(const litehtml::border& a, const litehtml::border& b) {
    return a.width == b.width && a.style == b.style && a.color.red == b.color.red &&
           a.color.green == b.color.green && a.color.blue == b.color.blue &&
           a.color.alpha == b.color.alpha;
}

// Only the horizontal radii are checked, e.g. top_left_x = 4 is enough for the rounded path.
bool hasRadius(const litehtml::border_radiuses& r) {
    return r.top_left_x > 0 || r.top_right_x > 0 || r.bottom_right_x > 0 || r.bottom_left_x > 0;
}

// One side of a border: a trapezoid for solid lines, a dashed stroke along its
// middle for dotted and dashed ones.
void drawSide(cairo_t* cr, const litehtml::border& side, const double (&quad)[8],
              const double (&line)[4]) {
    setColor(cr, side.color);
    if (side.style == litehtml::border_style_dotted ||
        side.style == litehtml::border_style_dashed) {
        // A one-entry dash array makes on and off the same length: the border width for dotted,
        // three widths for dashed (a 2 px dashed line gives 6 on, 6 off).
        const double dash[] = {side.style == litehtml::border_style_dotted ? 1.0 * side.width
                                                                           : 3.0 * side.width};
        cairo_set_dash(cr, dash, 1, 0);
        cairo_set_line_width(cr, side.width);
        cairo_move_to(cr, line[0], line[1]);
        cairo_line_to(cr, line[2], line[3]);
        cairo_stroke(cr);
        // The dash is cleared so later strokes on the same context come out solid.
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    // quad holds four x,y corners. The inner corners are pulled in by the neighbouring widths, so
    // the sides meet on diagonals.
    cairo_move_to(cr, quad[0], quad[1]);
    for (int i = 2; i < 8; i += 2)
        cairo_line_to(cr, quad[i], quad[i + 1]);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Code points a line may break before and after on their own.
bool isCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that may not begin a line.
bool isClosing(std::uint32_t c) {
    // Built once. It also holds ASCII marks, so "word," or "end." keep their punctuation attached.
    static const std::u32string closing =
        U"、。，．：；？！）」』】〕〉》〗〙〛”’・ー…～｝］％ぁぃぅぇぉっゃゅょゎァィゥェォッャュョ"
        U"ヮヵヶ"
        U",.;:!?)]}%";
    return closing.find(static_cast<char32_t>(c)) != std::u32string::npos;
}

// Punctuation that may not end a line.
bool isOpening(std::uint32_t c) {
    static const std::u32string opening = U"（「『【〔〈《〖〘〚“‘［｛";
    return opening.find(static_cast<char32_t>(c)) != std::u32string::npos;
}

bool isBreakingSpace(std::uint32_t c) {
    // Only these break. A no-break space is not in the list, so it stays inside a word.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether a piece of a long word may end between two characters: marks, joiners and
// emoji modifiers go with the character before them.
bool mayEndBetween(std::uint32_t before, std::uint32_t after) {
    constexpr std::uint32_t kJoiner = 0x200D;
    // A break is refused if either side is a zero-width joiner, if the next character is a
    // combining mark, or if it is an emoji modifier.
    return before != kJoiner && after != kJoiner && !g_unichar_ismark(after) &&
           !(after >= 0x1F3FB && after <= 0x1F3FF);
}

// The word in pieces of at most kMaxWordCharacters characters, each ending where the
// characters allow one to (where none does, at its length).
void inPieces(const std::string& word, const std::function<void(const std::string&)>& onPiece) {
    // Each pass of the outer loop emits one piece. An empty word emits nothing, which is why
    // splitText can flush freely.
    std::size_t start = 0;
    while (start < word.size()) {
        std::size_t end = start;
        // A byte offset inside the word, not inside the piece.
        std::size_t allowed = 0;  // the last end allowed inside the piece, 0 for none
        std::uint32_t previous = 0;
        // Walks at most kMaxWordCharacters code points, noting each boundary where a break is
        // allowed.
        for (std::size_t n = 0; end < word.size() && n < WebPageContainer::kMaxWordCharacters;
             ++n) {
            std::size_t next = end;
            const std::uint32_t c = Utf8::next(word, next);
            // n > 0 keeps the piece's own start from counting as a break point.
            if (n > 0 && mayEndBetween(previous, c))
                allowed = end;
            previous = c;
            end = next;
        }
        // The piece stopped on the character count rather than at the word's end. If the next
        // character must stay with the last one, the end moves back to the last allowed boundary.
        // If no boundary was allowed, the cut stays at the count, so every pass makes progress.
        if (end < word.size() && allowed > start) {
            std::size_t next = end;
            if (!mayEndBetween(previous, Utf8::next(word, next)))
                end = allowed;
        }
        onPiece(word.substr(start, end - start));
        start = end;
    }
}

}  // namespace

// Style sheets and images are copied in. The base URL starts as the page URL until set_base_url
// changes it.
WebPageContainer::WebPageContainer(std::string pageUrl,
                                   const std::map<std::string, std::string>& styleSheets,
                                   const std::map<std::string, ImagePtr>& images, Hooks hooks,
                                   PageWork::Clock processorClock)
    : m_pageUrl(std::move(pageUrl)),
      m_baseUrl(m_pageUrl),
      m_styleSheets(styleSheets),
      m_images(images),
      m_hooks(std::move(hooks)),
      m_budget(std::move(processorClock)) {}

// The viewport feeds get_client_rect and get_media_features, so it must be set before litehtml
// lays the page out.
void WebPageContainer::setViewport(int width, int height) {
    m_viewportWidth = width;
    m_viewportHeight = height;
}

std::string WebPageContainer::resolve(const char* reference, const char* base) const {
    // A given base is first resolved against the current base, then the reference against that
    // result; a null reference counts as empty.
    const std::string from = base && *base ? WebUrl::resolve(m_baseUrl, base) : m_baseUrl;
    return WebUrl::resolve(from, reference ? reference : "");
}

void WebPageContainer::splitText(const std::string& text,
                                 const std::function<void(const std::string&)>& onWord,
                                 const std::function<void(const std::string&)>& onSpace) {
    // Tail records how the pending word ends, and the next character uses it to decide whether to
    // flush first. Trace for "你好，世界": 你 starts a word; 好 flushes "你"; ， joins "好，"; 世 flushes
    // "好，"; 界 flushes "世"; the final flush emits "界". "（注）" stays one word, because an opening
    // mark never flushes what follows and a closing mark never starts a word.
    enum class Tail { None, Latin, Cjk, Opening };
    std::string word;
    Tail tail = Tail::None;
    const auto flush = [&] {
        inPieces(word, onWord);
        word.clear();
        tail = Tail::None;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const std::uint32_t c = Utf8::next(text, i);
        const std::string piece = text.substr(start, i - start);
        // Each breaking space ends the word and is reported on its own, one code point per call.
        if (isBreakingSpace(c)) {
            flush();
            onSpace(piece);
            continue;
        }
        if (isClosing(c)) {
            // Tail is None only at the start of a word, e.g. right after a space, so a leading
            // closing mark sets it by its own kind.
            if (tail == Tail::None)
                tail = isCjk(c) ? Tail::Cjk : Tail::Latin;
            word += piece;
            continue;
        }
        if (isOpening(c)) {
            // A new opening mark always starts a word, unless another opening mark is pending, so
            // it binds to the text after it.
            if (tail == Tail::Latin || tail == Tail::Cjk)
                flush();
            word += piece;
            tail = Tail::Opening;
            continue;
        }
        if (isCjk(c)) {
            if (tail == Tail::Latin || tail == Tail::Cjk)
                flush();
            word += piece;
            tail = Tail::Cjk;
            continue;
        }
        // Latin after CJK starts a new word ("中abc" gives "中" and "abc"); Latin after Latin or a
        // closing mark continues the word.
        if (tail == Tail::Cjk)
            flush();
        word += piece;
        tail = Tail::Latin;
    }
    flush();
}

void WebPageContainer::split_text(const char* text, const std::function<void(const char*)>& on_word,
                                  const std::function<void(const char*)>& on_space) {
    // Every word and space becomes an element: past the budget, text is left out.
    if (m_budget.isSpent())
        return;
    // Each word and each space is checked against the budget separately; a refused one is simply
    // never passed to litehtml.
    splitText(
        text ? text : "",
        [&](const std::string& word) {
            if (m_budget.admitsWord())
                on_word(word.c_str());
        },
        [&](const std::string& space) {
            if (m_budget.admitsWord())
                on_space(space.c_str());
        });
}

litehtml::uint_ptr WebPageContainer::create_font(const char* faceName, int size, int weight,
                                                 litehtml::font_style italic,
                                                 unsigned int decoration,
                                                 litehtml::font_metrics* fm) {
    // Owned through the returned handle until litehtml passes it to delete_font.
    auto* font = new WebFont;
    font->description = pango_font_description_from_string(familiesFor(faceName));
    // The requested size goes through PageBudget::fontSize. It is set as an absolute size in Pango
    // units, so it means pixels, not points.
    pango_font_description_set_absolute_size(font->description,
                                             PageBudget::fontSize(size) * PANGO_SCALE);
    pango_font_description_set_weight(font->description,
                                      static_cast<PangoWeight>(PageBudget::fontWeight(weight)));
    // Any style other than italic, oblique included, is drawn upright.
    pango_font_description_set_style(font->description, italic == litehtml::fontStyleItalic
                                                            ? PANGO_STYLE_ITALIC
                                                            : PANGO_STYLE_NORMAL);
    font->decoration = decoration;
    PangoContext* context = TextLayout::measuringContext();
    font->layout = pango_layout_new(context);
    pango_layout_set_font_description(font->layout, font->description);

    // Metrics take a while to measure: fonts that differ only in their lines share them.
    char* key = pango_font_description_to_string(font->description);
    // The key is the description string. Decoration is not part of it, so underlined and plain
    // versions of a font are measured once.
    auto [known, isNew] = m_fontMetrics.try_emplace(key);
    g_free(key);
    FontMetrics& measured = known->second;
    if (isNew) {
        // Measured for the zh-cn language. Ascent and descent round up to whole pixels, e.g. 14.2
        // becomes 15.
        PangoFontMetrics* metrics = pango_context_get_metrics(context, font->description,
                                                              pango_language_from_string("zh-cn"));
        measured.ascent =
            static_cast<int>(std::ceil(pangoPixels(pango_font_metrics_get_ascent(metrics))));
        measured.descent =
            static_cast<int>(std::ceil(pangoPixels(pango_font_metrics_get_descent(metrics))));
        measured.underlinePosition =
            pangoPixels(pango_font_metrics_get_underline_position(metrics));
        // Line thicknesses are at least 1 px so thin fonts still show their lines.
        measured.underlineThickness =
            std::max(1.0, pangoPixels(pango_font_metrics_get_underline_thickness(metrics)));
        measured.strikethroughPosition =
            pangoPixels(pango_font_metrics_get_strikethrough_position(metrics));
        measured.strikethroughThickness =
            std::max(1.0, pangoPixels(pango_font_metrics_get_strikethrough_thickness(metrics)));
        pango_font_metrics_unref(metrics);
    }
    font->metrics = measured;

    if (fm) {
        fm->ascent = measured.ascent;
        fm->descent = measured.descent;
        fm->height = measured.ascent + measured.descent;
        // The x-height is the ink height of "x", rounded and at least 1 px, e.g. 8.6 becomes 9.
        pango_layout_set_text(font->layout, "x", 1);
        PangoRectangle ink;
        pango_layout_get_extents(font->layout, &ink, nullptr);
        fm->x_height = std::max(1, static_cast<int>(std::lround(pangoPixels(ink.height))));
        // Spaces carry the line of underlined or struck-through text.
        fm->draw_spaces = decoration != litehtml::font_decoration_none;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
}

void WebPageContainer::delete_font(litehtml::uint_ptr font) {
    delete fontOf(font);
}

int WebPageContainer::text_width(const char* text, litehtml::uint_ptr handle) {
    WebFont* font = fontOf(handle);
    if (!font || !text || !*text)
        return 0;
    // try_emplace stores 0 first. A repeated text returns its cached width without being charged
    // again, and that includes a 0 left by a refused spend.
    auto [it, added] = font->widths.try_emplace(text, 0);
    if (!added)
        return it->second;
    // The key's length, i.e. strlen(text); it is both the budget charge and the size fed to Pango.
    const std::size_t bytes = it->first.size();
    // Past the page's work the page is not shown: its words are not measured.
    if (!work().spend(PageWork::unitsOfText(bytes)))
        return 0;
    // These running byte counts and the longest run feed the ShapedText that the document reports.
    m_shaped.measuredBytes += bytes;
    m_shaped.longest = std::max(m_shaped.longest, bytes);
    pango_layout_set_text(font->layout, text, static_cast<int>(bytes));
    PangoRectangle logical;
    pango_layout_get_extents(font->layout, nullptr, &logical);
    // Logical width rounded to the nearest pixel, e.g. 30720 units gives 30.
    it->second = static_cast<int>(std::lround(pangoPixels(logical.width)));
    return it->second;
}

void WebPageContainer::draw_text(litehtml::uint_ptr hdc, const char* text,
                                 litehtml::uint_ptr handle, litehtml::web_color color,
                                 const litehtml::position& pos) {
    WebFont* font = fontOf(handle);
    cairo_t* cr = contextOf(hdc);
    if (!font || !text || !*text || !cr)
        return;
    // Clips and colour are applied inside save/restore so nothing leaks into the next draw call.
    cairo_save(cr);
    applyClips(cr);
    setColor(cr, color);
    const std::size_t bytes = std::strlen(text);
    m_shaped.paintedBytes += bytes;
    m_shaped.longest = std::max(m_shaped.longest, bytes);
    pango_layout_set_text(font->layout, text, static_cast<int>(bytes));
    // The baseline sits the font's descent above the box bottom. The layout is moved up by its own
    // baseline: bottom 100 with descent 4 gives baseline 96, and a 15 px layout baseline places
    // the top at 81.
    const double baseline = pos.bottom() - font->metrics.descent;
    cairo_move_to(cr, pos.x, baseline - pangoPixels(pango_layout_get_baseline(font->layout)));
    pango_cairo_show_layout(cr, font->layout);
    // Decorations are filled rectangles across the whole box width, offset upward from the
    // baseline. Pango's underline position is usually negative, so underlines land below it, and
    // overlines sit at the ascent.
    const auto line = [&](double above, double thickness) {
        cairo_rectangle(cr, pos.x, baseline - above, pos.width, thickness);
        cairo_fill(cr);
    };
    if (font->decoration & litehtml::font_decoration_underline)
        line(font->metrics.underlinePosition, font->metrics.underlineThickness);
    if (font->decoration & litehtml::font_decoration_linethrough)
        line(font->metrics.strikethroughPosition, font->metrics.strikethroughThickness);
    if (font->decoration & litehtml::font_decoration_overline)
        line(font->metrics.ascent, font->metrics.underlineThickness);
    cairo_restore(cr);
}

int WebPageContainer::pt_to_px(int pt) const {
    // 96 px per 72 pt, e.g. 12 pt gives 16 px.
    return static_cast<int>(std::lround(pt * 96.0 / 72.0));
}

int WebPageContainer::get_default_font_size() const {
    return kDefaultFontSize;
}

const char* WebPageContainer::get_default_font_name() const {
    return "sans-serif";
}

void WebPageContainer::draw_list_marker(litehtml::uint_ptr hdc,
                                        const litehtml::list_marker& marker) {
    cairo_t* cr = contextOf(hdc);
    cairo_save(cr);
    applyClips(cr);
    // A marker with an image draws only that image, or nothing if the picture has not arrived; it
    // never falls back to a shape.
    if (!marker.image.empty()) {
        if (const ImagePtr image = imageFor(marker.image.c_str(), marker.baseurl))
            drawImage(cr, *image, marker.pos);
        cairo_restore(cr);
        return;
    }
    setColor(cr, marker.color);
    const litehtml::position& box = marker.pos;
    // The circle radius is cut by half the 1 px line width so the stroke stays inside the box, but
    // it is never below 0.5.
    const double radius = std::min(box.width, box.height) / 2.0;
    const double cx = box.x + box.width / 2.0, cy = box.y + box.height / 2.0;
    switch (marker.marker_type) {
        case litehtml::list_style_type_circle:
            cairo_set_line_width(cr, 1);
            cairo_arc(cr, cx, cy, std::max(0.5, radius - 0.5), 0, 2 * M_PI);
            cairo_stroke(cr);
            break;
        case litehtml::list_style_type_disc:
            cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case litehtml::list_style_type_square:
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
            cairo_fill(cr);
            break;
        default:
            break;  // numbered markers come as text
    }
    cairo_restore(cr);
}

void WebPageContainer::load_image(const char* src, const char* baseurl, bool redraw_on_ready) {
    (void)redraw_on_ready;  // every picture lays the page out again when it arrives
    // Every call fires the hook, so the same URL may be asked for more than once. URLs that
    // WebUrl::isHttp rejects, and calls with no hook set, are ignored.
    const std::string url = resolve(src, baseurl);
    if (WebUrl::isHttp(url) && m_hooks.wantsImage)
        m_hooks.wantsImage(url);
}

ImagePtr WebPageContainer::imageFor(const char* src, const char* base) const {
    // Pictures are looked up by resolved URL; one not supplied yields null.
    auto it = m_images.find(resolve(src, base));
    return it == m_images.end() ? nullptr : it->second;
}

void WebPageContainer::get_image_size(const char* src, const char* baseurl, litehtml::size& sz) {
    const ImagePtr image = imageFor(src, baseurl);
    // A missing picture reports 0×0, and the page lays out without its size until it arrives.
    sz.width = image ? image->pixelWidth() : 0;
    sz.height = image ? image->pixelHeight() : 0;
}

cairo_surface_t* WebPageContainer::shownPixels(cairo_t* cr, const Image& image, double width,
                                               double height, litehtml::size largest) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0)
        return nullptr;
    // The size a box takes on the target, in the picture's pixels.
    const auto onTarget = [&](double w, double h) {
        // The box size is converted to device pixels and clamped to 1..the picture's size, so a
        // picture is never scaled up. A 100×50 box at device scale 2 is 200×100, which becomes
        // 150×100 for a 150×400 picture.
        cairo_user_to_device_distance(cr, &w, &h);
        return std::pair{
            std::clamp(static_cast<int>(std::ceil(std::abs(w))), 1, image.pixelWidth()),
            std::clamp(static_cast<int>(std::ceil(std::abs(h))), 1, image.pixelHeight())};
    };
    const auto pixels = [&image](std::pair<int, int> size) {
        // At full size the picture's own surface is used; any other size asks for a scaled
        // surface.
        if (size.first == image.pixelWidth() && size.second == image.pixelHeight())
            return image.surface();
        return image.scaledSurface(size.first, size.second);
    };
    const auto shown = onTarget(width, height);
    const auto most =
        onTarget(std::max<double>(width, largest.width), std::max<double>(height, largest.height));
    // Decoded at the largest size first (once, within the budget of decoded pictures),
    // the smaller one is resampled from it.
    const bool larger = most.first > shown.first || most.second > shown.second;
    // The larger decode is attempted only when it is bigger than the shown size, the picture is
    // not decoded yet, and width × height × 4 bytes fits the budget: 1000×800 needs 3,200,000
    // bytes. Its surface is not kept here.
    if (larger && !image.isDecoded() &&
        std::size_t(most.first) * std::size_t(most.second) * 4 <= DecodedPictureBudget::bytes())
        pixels(most);
    return pixels(shown);
}

void WebPageContainer::drawImage(cairo_t* cr, const Image& image,
                                 const litehtml::position& box) const {
    if (box.width <= 0 || box.height <= 0)
        return;
    cairo_surface_t* pixels = shownPixels(cr, image, box.width, box.height);
    if (!pixels) {
        // A picture that drew nothing while waiting for its file is counted, so the caller can
        // tell that the area must be painted again.
        m_picturesMissed += image.awaitsItsFile() ? 1 : 0;
        return;
    }
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    // Clipped to the box, then translated and scaled so the surface exactly fills it: a 100-wide
    // box showing a 200-pixel surface scales by 0.5.
    cairo_translate(cr, box.x, box.y);
    cairo_scale(cr, static_cast<double>(box.width) / cairo_image_surface_get_width(pixels),
                static_cast<double>(box.height) / cairo_image_surface_get_height(pixels));
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void WebPageContainer::draw_background(litehtml::uint_ptr hdc,
                                       const litehtml::background_paint& bg) {
    cairo_t* cr = contextOf(hdc);
    cairo_save(cr);
    applyClips(cr);
    // Colour and picture are confined to the clip box with its rounded corners.
    addRoundedBox(cr, bg.clip_box, bg.border_radius);
    cairo_clip(cr);
    if (bg.color.alpha > 0) {
        setColor(cr, bg.color);
        cairo_paint(cr);
    }
    const ImagePtr image =
        bg.image.empty() ? nullptr : imageFor(bg.image.c_str(), bg.baseurl.c_str());
    const bool shown = image && bg.image_size.width > 0 && bg.image_size.height > 0;
    // The largest box recorded in m_largestBoxes for this picture, if any, is passed on, so a
    // picture shown at several sizes can be decoded at the biggest.
    const auto largest = shown ? m_largestBoxes.find(resolve(bg.image.c_str(), bg.baseurl.c_str()))
                               : m_largestBoxes.end();
    cairo_surface_t* pixels =
        shown ? shownPixels(cr, *image, bg.image_size.width, bg.image_size.height,
                            largest == m_largestBoxes.end() ? litehtml::size{} : largest->second)
              : nullptr;
    if (!pixels) {
        m_picturesMissed += shown && image->awaitsItsFile() ? 1 : 0;
        cairo_restore(cr);
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    cairo_matrix_t matrix;
    // The pattern matrix maps page space to surface pixels: surface pixels per CSS pixel, then an
    // offset of the background position. An image size of 50 drawn from a 100-pixel surface scales
    // by 2, and a point 10 past position_x reads pattern x 20.
    cairo_matrix_init_scale(
        &matrix, static_cast<double>(cairo_image_surface_get_width(pixels)) / bg.image_size.width,
        static_cast<double>(cairo_image_surface_get_height(pixels)) / bg.image_size.height);
    cairo_matrix_translate(&matrix, -bg.position_x, -bg.position_y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    const litehtml::position& area = bg.clip_box;
    // The rectangle limits the fill to one strip or one tile, and the earlier clip still trims it
    // to the clip box.
    switch (bg.repeat) {
        case litehtml::background_repeat_repeat:
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_rectangle(cr, area.x, area.y, area.width, area.height);
            break;
        case litehtml::background_repeat_repeat_x:
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_rectangle(cr, area.x, bg.position_y, area.width, bg.image_size.height);
            break;
        case litehtml::background_repeat_repeat_y:
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_rectangle(cr, bg.position_x, area.y, bg.image_size.width, area.height);
            break;
        case litehtml::background_repeat_no_repeat:
            cairo_rectangle(cr, bg.position_x, bg.position_y, bg.image_size.width,
                            bg.image_size.height);
            break;
    }
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

void WebPageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                    const litehtml::position& draw_pos, bool root) {
    (void)root;
    cairo_t* cr = contextOf(hdc);
    cairo_save(cr);
    applyClips(cr);
    const double x = draw_pos.x, y = draw_pos.y;
    const double r = draw_pos.right(), b = draw_pos.bottom();
    const litehtml::border &left = borders.left, &top = borders.top, &right = borders.right,
                           &bottom = borders.bottom;
    // A single stroke is used only when all four sides are identical, drawn and solid-style, and
    // some corner is rounded.
    const bool uniform = sameBorder(left, top) && sameBorder(left, right) &&
                         sameBorder(left, bottom) && isDrawn(left) &&
                         left.style != litehtml::border_style_dotted &&
                         left.style != litehtml::border_style_dashed;
    if (uniform && hasRadius(borders.radius)) {
        // The stroke is centred on a box inset by half the width, so it falls inside draw_pos: a
        // width of 4 insets by 2 and shrinks each size by 4. Coordinates are truncated to int.
        const double half = left.width / 2.0;
        litehtml::position inner(static_cast<int>(x + half), static_cast<int>(y + half),
                                 static_cast<int>(draw_pos.width - left.width),
                                 static_cast<int>(draw_pos.height - left.width));
        setColor(cr, left.color);
        cairo_set_line_width(cr, left.width);
        addRoundedBox(cr, inner, borders.radius);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    const double lw = left.width, tw = top.width, rw = right.width, bw = bottom.width;
    // Each side is a trapezoid, or for dotted and dashed sides a stroke along its middle from
    // corner to corner. Undrawn sides are skipped.
    if (isDrawn(top))
        drawSide(cr, top, {x, y, r, y, r - rw, y + tw, x + lw, y + tw},
                 {x, y + tw / 2, r, y + tw / 2});
    if (isDrawn(bottom))
        drawSide(cr, bottom, {x, b, r, b, r - rw, b - bw, x + lw, b - bw},
                 {x, b - bw / 2, r, b - bw / 2});
    if (isDrawn(left))
        drawSide(cr, left, {x, y, x + lw, y + tw, x + lw, b - bw, x, b},
                 {x + lw / 2, y, x + lw / 2, b});
    if (isDrawn(right))
        drawSide(cr, right, {r, y, r - rw, y + tw, r - rw, b - bw, r, b},
                 {r - rw / 2, y, r - rw / 2, b});
    cairo_restore(cr);
}

void WebPageContainer::set_caption(const char* caption) {
    // A null caption clears the title.
    m_title = caption ? caption : "";
}

void WebPageContainer::set_base_url(const char* base_url) {
    // Resolved against the page URL, not the current base. An empty result leaves the previous
    // base in place.
    const std::string base = WebUrl::resolve(m_pageUrl, base_url ? base_url : "");
    if (!base.empty())
        m_baseUrl = base;
}

void WebPageContainer::link(const std::shared_ptr<litehtml::document>& doc,
                            const litehtml::element::ptr& el) {
    (void)doc;
    (void)el;
}

void WebPageContainer::on_anchor_click(const char* url, const litehtml::element::ptr& el) {
    // Links are followed by the view, which finds them by their boxes.
    (void)url;
    (void)el;
}

// Cursor changes are ignored.
void WebPageContainer::set_cursor(const char* cursor) {
    (void)cursor;
}

void WebPageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (text.empty())
        return;
    gchar* changed = nullptr;
    switch (tt) {
        case litehtml::text_transform_uppercase:
            // Upper and lower case use GLib's whole-string Unicode mapping, so a string may change
            // length.
            changed = g_utf8_strup(text.c_str(), -1);
            break;
        case litehtml::text_transform_lowercase:
            changed = g_utf8_strdown(text.c_str(), -1);
            break;
        case litehtml::text_transform_capitalize: {
            // Only the first character of the given text is titlecased; the rest is kept as it is.
            const gchar* rest = g_utf8_next_char(text.c_str());
            // Zero-filled, and larger than the at most 6 bytes g_unichar_to_utf8 writes, so it is
            // always terminated.
            gchar first[8] = {};
            g_unichar_to_utf8(g_unichar_totitle(g_utf8_get_char(text.c_str())), first);
            text = std::string(first) + rest;
            return;
        }
        case litehtml::text_transform_none:
            return;
    }
    if (changed) {
        text = changed;
        // GLib allocated the string, so it is freed with g_free after copying.
        g_free(changed);
    }
}

void WebPageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                                  litehtml::tstring& baseurl) {
    const std::string resolved = resolve(url.c_str(), baseurl.c_str());
    // The engine reads an imported sheet inside the one importing it.
    if (!WebUrl::isHttp(resolved) || !m_imports.follows(resolved, baseurl))
        return;
    auto it = m_styleSheets.find(resolved);
    if (it == m_styleSheets.end()) {
        // Absent sheets are recorded for missingStyleSheets, and the import stays empty.
        m_missingStyleSheets.insert(resolved);
        return;
    }
    // The budget's copy of the sheet replaces the text. baseurl becomes the sheet's URL so its own
    // references resolve from there.
    text = m_budget.styleSheetWithin(it->second);
    baseurl = resolved;
}

void WebPageContainer::set_clip(const litehtml::position& pos,
                                const litehtml::border_radiuses& radius, bool valid_x,
                                bool valid_y) {
    // Each set_clip must be matched by a del_clip. An axis litehtml marks invalid is widened to
    // the huge span, so only the other axis clips.
    litehtml::position box = pos;
    if (!valid_x) {
        box.x = static_cast<int>(-kHuge);
        box.width = static_cast<int>(2 * kHuge);
    }
    if (!valid_y) {
        box.y = static_cast<int>(-kHuge);
        box.height = static_cast<int>(2 * kHuge);
    }
    m_clips.push_back({box, radius});
}

void WebPageContainer::del_clip() {
    // A del_clip with no clip set is ignored.
    if (!m_clips.empty())
        m_clips.pop_back();
}

void WebPageContainer::applyClips(cairo_t* cr) const {
    // The clips intersect in push order. Callers wrap this in save/restore, because cairo_clip
    // cannot be undone otherwise.
    for (const Clip& clip : m_clips) {
        addRoundedBox(cr, clip.box, clip.radius);
        cairo_clip(cr);
    }
}

void WebPageContainer::get_client_rect(litehtml::position& client) const {
    // The client area is the viewport at the origin.
    client = litehtml::position(0, 0, m_viewportWidth, m_viewportHeight);
}

std::shared_ptr<litehtml::element> WebPageContainer::create_element(
    const char* tag_name, const litehtml::string_map& attributes,
    const std::shared_ptr<litehtml::document>& doc) {
    (void)attributes;
    // litehtml's own elements, within the page's budget; scripts among them are kept
    // as text only.
    return m_budget.element(tag_name, doc);
}

void WebPageContainer::get_media_features(litehtml::media_features& media) const {
    // The device size equals the viewport. Colour depth and resolution are fixed values.
    media.type = litehtml::media_type_screen;
    media.width = m_viewportWidth;
    media.height = m_viewportHeight;
    media.device_width = m_viewportWidth;
    media.device_height = m_viewportHeight;
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    media.resolution = 192;
}

void WebPageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    // Language and culture are always Chinese for China.
    language = "zh";
    culture = "zh-CN";
}
