/*
 * Builds Pango layouts for plain, run-based or attributed text, then measures them, maps between
 * byte offsets and points, and paints them with cairo. Every constructor goes through setUp, which
 * picks a context (one made from a target cairo_t, a private one, one the caller shares, or the
 * static measuring context), trims the text to what the style's lines or height can show, and sets
 * wrapping, width and ellipsizing. The run and attributed constructors then call applyRuns, which
 * replaces setUp's attribute list and applies the paragraph style. Every context setUp prepares
 * gets the same unhinted, 96 dpi, unrounded settings. Caret, hit, range and draw methods all add
 * drawShift so they agree on where text sits.
 */
#include "platform/ui/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/ui/FontMapWarmup.h"
#include "platform/ui/TextBudget.h"

namespace {

// Relaxed atomic: a running total only, with no ordering needed against other data. It counts
// bytes after shownText has trimmed them, not the caller's whole text.
std::atomic<std::size_t> g_bytesLaidOut{0};

cairo_font_options_t* fontOptions() {
    // Created once on first call and never destroyed. Every context passed through
    // makeScaleIndependent points at this same options object.
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    return options;
}

// Metrics must not depend on the target's scale, or measured text would wrap
// differently when painted at 2x.
void makeScaleIndependent(PangoContext* context) {
    // Fixed options and resolution replace whatever a target surface would bring. Unrounded glyph
    // positions keep advances fractional, so widths do not snap to device pixels.
    pango_cairo_context_set_font_options(context, fontOptions());
    pango_cairo_context_set_resolution(context, 96);
    pango_context_set_round_glyph_positions(context, FALSE);
}

PangoContext* sharedMeasuringContext() {
    static PangoContext* context = [] {
        // FontMapWarmup::finish runs before the first context is made, as in setUp.
        FontMapWarmup::finish();
        // The 1x1 surface and its cairo_t exist only to create the context and are destroyed right
        // after.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(surface);
        PangoContext* c = pango_cairo_create_context(cr);
        makeScaleIndependent(c);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return c;
    }();
    return context;
}

// Left and any value outside the listed cases both end at PANGO_ALIGN_LEFT.
PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center:
            return PANGO_ALIGN_CENTER;
        case TextAlignment::Right:
            return PANGO_ALIGN_RIGHT;
        case TextAlignment::Left:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

guint16 colorChannel(double c) {
    // Clamps to [0, 1], then scales to Pango's 16-bit channel: 0.5 gives lround(32767.5) = 32768,
    // 1.2 gives 65535, and -0.1 gives 0.
    return static_cast<guint16>(std::lround(std::clamp(c, 0.0, 1.0) * 65535.0));
}

int pangoUnits(double points) {
    // Points to Pango units (PANGO_SCALE is 1024), rounded half away from zero: 12.5 points gives
    // 12800.
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

PangoUnderline pangoUnderline(int style) {
    // applyRuns never passes 0. Style 2 gives a single line, 9 a double underline, and every other
    // value a plain single underline.
    switch (style) {
        case 2:
            return PANGO_UNDERLINE_SINGLE_LINE;
        case 9:
            return PANGO_UNDERLINE_DOUBLE;
        default:
            return PANGO_UNDERLINE_SINGLE;
    }
}

std::string joined(const std::vector<TextRun>& runs) {
    // Concatenates in run order. applyRuns walks the runs in the same order, so run k covers the
    // bytes right after runs 0 to k-1.
    std::string text;
    for (const auto& run : runs)
        text += run.text;
    return text;
}

std::vector<AttributedRun> attributedRuns(const std::vector<TextRun>& runs) {
    // Keeps only each run's font and color; the other attributes stay empty, so applyRuns adds
    // nothing more for them.
    std::vector<AttributedRun> attributed;
    attributed.reserve(runs.size());
    for (const auto& run : runs) {
        TextAttributes attributes;
        attributes.font = run.font;
        attributes.foregroundColor = run.color;
        attributed.push_back({run.text, attributes});
    }
    return attributed;
}

// The smallest font the text is drawn in, which decides how much of it a line holds.
double smallestFontSize(const TextStyle& style, const std::vector<AttributedRun>& runs) {
    // Starts from the style's size, so runs without a font count at that size, and a larger run
    // font never raises it: style 17 with runs at 12 and 20 gives 12.
    double size = style.font.size;
    for (const auto& run : runs) {
        if (run.attributes.font)
            size = std::min(size, run.attributes.font->size);
    }
    return size;
}

// A line of its own width still ends where no screen shows more.
double lineWidth(const TextStyle& style) {
    // Zero or negative width falls back to kMaxLineWidth.
    return style.width > 0 ? style.width : TextBudget::kMaxLineWidth;
}

// The lines a style shows of a text: its limit of lines, else what its height
// holds in its smallest font; 0 when neither limits them.
int shownLines(const TextStyle& style, double fontSize) {
    // maxLines wins over maxHeight when both are set.
    if (style.maxLines > 0)
        return style.maxLines;
    if (style.maxHeight <= 0)
        return 0;
    Font smallest = style.font;
    smallest.size = fontSize;
    double line = TextMeasure::lineHeight(smallest);
    if (style.paragraph && style.paragraph->maximumLineHeight > 0)
        line = std::min(line, style.paragraph->maximumLineHeight);
    // The extra line covers one partly shown at the bottom: maxHeight 100 with 20-point lines
    // gives ceil(5) + 1 = 6. The floor of 1 keeps a zero line height from dividing by zero.
    const double lines = std::ceil(style.maxHeight / std::max(line, 1.0)) + 1;
    // Caps the count so the int cast stays in range for huge heights.
    return static_cast<int>(std::min(lines, 1e7));
}

// What of the text can show in the style's lines (all of a short text).
std::string shownText(const std::string& text, const TextStyle& style, double fontSize) {
    // Text that does not wrap gets no line budget, only the byte cap of withinBytes.
    const int lines = style.wraps ? shownLines(style, fontSize) : 0;
    if (lines == 0)
        return TextBudget::withinBytes(text);
    // One line shows the first paragraph only, cut with an ellipsis when more follows.
    const auto newline = style.maxLines == 1 ? text.find('\n') : std::string::npos;
    // When no newline is searched for or found, npos makes substr keep the whole text.
    const std::string_view paragraph = std::string_view(text).substr(0, newline);
    const int perLine = TextBudget::charactersPerLine(lineWidth(style), fontSize);
    std::string shown = TextBudget::shownPart(paragraph, perLine, lines, true);
    // If the cut kept all of the first paragraph, only this ellipsis shows that later paragraphs
    // were dropped.
    if (newline != std::string::npos && shown.size() == paragraph.size())
        shown += TextBudget::kEllipsis;
    return shown;
}

// Attributes every layout has: lines break without adding hyphens, so that codes
// and links show as they are.
PangoAttrList* baseAttributes() {
    // Returns a new list holding one reference. Callers pass it to pango_layout_set_attributes,
    // which takes its own reference, and then unref theirs.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    return attributes;
}

}  // namespace

TextLayout::TextLayout(const std::string& text, const TextStyle& style, cairo_t* cr) {
    setUp(text, style, cr, false, style.font.size);
}

// applyRuns must follow setUp: setUp installs only the base attributes, and applyRuns replaces
// that list with one holding the run spans.
TextLayout::TextLayout(const std::vector<TextRun>& runs, const TextStyle& style, cairo_t* cr) {
    const auto attributed = attributedRuns(runs);
    setUp(joined(runs), style, cr, false, smallestFontSize(style, attributed));
    applyRuns(attributed);
}

TextLayout::TextLayout(const AttributedString& text, const TextStyle& style, cairo_t* cr) {
    // The paragraph style goes into the copied style before setUp, so setUp and applyRuns (through
    // m_style) both see it.
    TextStyle styled = style;
    styled.paragraph = text.paragraphStyle();
    setUp(text.string(), styled, cr, false, smallestFontSize(styled, text.runs()));
    applyRuns(text.runs());
}

TextLayout::TextLayout(const std::string& text, const TextStyle& style, Retained) {
    // ownContext true makes setUp create a private context from the default font map.
    setUp(text, style, nullptr, true, style.font.size);
}

TextLayout::TextLayout(const std::string& text, const TextStyle& style, Shared shared) {
    // m_layout exists before setUp, so setUp skips its measuring-context branch. setUp does not
    // call makeScaleIndependent here; prepareContext lets the context's owner do that.
    // m_sharedContext keeps matchTarget from ever updating the owner's context.
    m_sharedContext = true;
    m_layout = pango_layout_new(shared.context);
    setUp(text, style, nullptr, false, style.font.size);
}

TextLayout::TextLayout(const std::vector<TextRun>& runs, const TextStyle& style, Retained) {
    const auto attributed = attributedRuns(runs);
    setUp(joined(runs), style, nullptr, true, smallestFontSize(style, attributed));
    applyRuns(attributed);
}

void TextLayout::applyRuns(const std::vector<AttributedRun>& runs) {
    PangoAttrList* attributes = baseAttributes();
    std::size_t start = 0;
    for (const auto& run : runs) {
        const auto end = start + run.text.size();
        // Captures start and end by reference, so each attribute takes the current run's byte span
        // in the joined text.
        auto add = [&](PangoAttribute* attribute) {
            attribute->start_index = static_cast<guint>(start);
            attribute->end_index = static_cast<guint>(end);
            pango_attr_list_insert(attributes, attribute);
        };
        const TextAttributes& a = run.attributes;
        if (a.font) {
            PangoFontDescription* description =
                pango_font_description_from_string(a.font->pangoDescription().c_str());
            add(pango_attr_font_desc_new(description));
            pango_font_description_free(description);
        }
        if (a.foregroundColor) {
            const Color& c = *a.foregroundColor;
            // Pango keeps color and alpha as separate attributes, so each color adds two.
            add(pango_attr_foreground_new(colorChannel(c.r), colorChannel(c.g), colorChannel(c.b)));
            add(pango_attr_foreground_alpha_new(colorChannel(c.a)));
        }
        if (a.backgroundColor) {
            const Color& c = *a.backgroundColor;
            add(pango_attr_background_new(colorChannel(c.r), colorChannel(c.g), colorChannel(c.b)));
            add(pango_attr_background_alpha_new(colorChannel(c.a)));
        }
        if (a.kern)
            add(pango_attr_letter_spacing_new(pangoUnits(*a.kern)));
        if (a.underlineStyle && *a.underlineStyle != 0)
            add(pango_attr_underline_new(pangoUnderline(*a.underlineStyle)));
        if (a.underlineColor) {
            const Color& c = *a.underlineColor;
            add(pango_attr_underline_color_new(colorChannel(c.r), colorChannel(c.g),
                                               colorChannel(c.b)));
        }
        // Pango slants by style only: any obliqueness draws the oblique face.
        if (a.obliqueness && *a.obliqueness != 0)
            add(pango_attr_style_new(PANGO_STYLE_OBLIQUE));
        start = end;
    }
    // The paragraph goes last so its line-height attribute joins this same list. Setting the list
    // replaces setUp's base list, and the no-hyphen attribute stays because this list began from
    // baseAttributes.
    if (m_style.paragraph)
        applyParagraph(*m_style.paragraph, attributes);
    pango_layout_set_attributes(m_layout, attributes);
    pango_attr_list_unref(attributes);
}

void TextLayout::setUp(const std::string& text, const TextStyle& style, cairo_t* cr,
                       bool ownContext, double smallestFontSize) {
    FontMapWarmup::finish();
    m_style = style;
    // With a target, the layout's context comes from cr. makeScaleIndependent runs after
    // matchTarget so its settings are the last applied, and pango_layout_context_changed makes the
    // layout drop what it measured before.
    if (cr) {
        m_layout = pango_cairo_create_layout(cr);
        matchTarget(cr);
        makeScaleIndependent(pango_layout_get_context(m_layout));
        pango_layout_context_changed(m_layout);
    } else if (ownContext) {
        // The new context holds one reference and pango_layout_new takes another, so the unref
        // below leaves the layout as its only holder.
        PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        makeScaleIndependent(context);
        m_layout = pango_layout_new(context);
        g_object_unref(context);
    } else if (!m_layout) {
        m_layout = pango_layout_new(sharedMeasuringContext());
    }
    PangoFontDescription* description =
        pango_font_description_from_string(style.font.pangoDescription().c_str());
    pango_layout_set_font_description(m_layout, description);
    pango_font_description_free(description);
    // Trims before handing text to Pango and counts the bytes, so a long text costs only what its
    // lines can show.
    const std::string shown = shownText(text, style, smallestFontSize);
    g_bytesLaidOut.fetch_add(shown.size(), std::memory_order_relaxed);
    pango_layout_set_text(m_layout, shown.c_str(), static_cast<int>(shown.size()));
    pango_layout_set_alignment(m_layout, pangoAlignment(style.alignment));
    PangoAttrList* attributes = baseAttributes();
    pango_layout_set_attributes(m_layout, attributes);
    pango_attr_list_unref(attributes);
    // Width -1 turns wrapping off. Returning here skips ellipsizing and height, so such text is
    // never cut.
    if (!style.wraps) {
        // A newline shows as a glyph rather than starting a line.
        pango_layout_set_single_paragraph_mode(m_layout, TRUE);
        pango_layout_set_width(m_layout, -1);
        return;
    }
    // Breaks at words and falls back to characters for a word longer than the line.
    pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(m_layout, pangoUnits(lineWidth(style)));

    // A height of -1 limits each paragraph to one line, and the end ellipsis marks the cut.
    if (style.maxLines == 1) {
        pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_height(m_layout, -1);
        return;
    }
    // Without a width no height limit is set; shownText has still trimmed the text.
    if (style.width <= 0)
        return;
    double limit = style.maxHeight;
    if (style.maxLines > 1) {
        // The tighter of the two limits wins: maxLines 3 at 20 points gives 60, and with maxHeight
        // 50 the limit is 50.
        const double lines = style.maxLines * TextMeasure::lineHeight(style.font);
        limit = limit > 0 ? std::min(limit, lines) : lines;
    }
    if (limit <= 0)
        return;  // every line of the text
    // Ellipsizing cuts to the height set next. The cap gives 2e6 × 1024 = 2.048e9, which stays
    // under the int maximum.
    pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_END);
    // Pango's units are ints: past some 2 million points a height means nothing more.
    pango_layout_set_height(m_layout, pangoUnits(std::min(limit + 0.5, 2e6)));
}

void TextLayout::applyParagraph(const ParagraphStyle& paragraph, PangoAttrList* attributes) {
    // The paragraph's alignment replaces the style's one set in setUp.
    pango_layout_set_alignment(m_layout, pangoAlignment(paragraph.alignment));
    pango_layout_set_spacing(m_layout, pangoUnits(paragraph.lineSpacing));
    // Pango has no head indent: narrow the block and move it right instead.
    m_headIndent = std::max(0.0, paragraph.headIndent);
    if (m_style.width > 0)
        pango_layout_set_width(m_layout, pangoUnits(std::max(1.0, m_style.width - m_headIndent)));
    // The indent is firstLineHeadIndent less the head indent: 0 with a head indent of 20 gives
    // -20.
    pango_layout_set_indent(m_layout, pangoUnits(paragraph.firstLineHeadIndent - m_headIndent));
    // The natural height is the style font's, not the runs'.
    const double natural = TextMeasure::lineHeight(m_style.font);
    double line = natural;
    if (paragraph.minimumLineHeight > 0)
        line = std::max(line, paragraph.minimumLineHeight);
    if (paragraph.maximumLineHeight > 0)
        line = std::min(line, paragraph.maximumLineHeight);
    // Only a changed height adds an attribute: natural 20 with minimum 24 sets 24. With no limits
    // set, Pango keeps its own line spacing.
    if (line != natural)
        pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(pangoUnits(line)));
}

double TextLayout::paragraphGapBefore(int line) const {
    if (!m_style.paragraph || m_style.paragraph->paragraphSpacing <= 0)
        return 0;
    int starts = 0;
    int index = 0;
    for (GSList* l = pango_layout_get_lines_readonly(m_layout); l && index <= line;
         l = l->next, ++index) {
        if (index > 0 && static_cast<PangoLayoutLine*>(l->data)->is_paragraph_start)
            ++starts;
    }
    return starts * m_style.paragraph->paragraphSpacing;
}

void TextLayout::prepareContext(PangoContext* context) {
    // Gives an owner's context the same settings setUp gives its own contexts.
    makeScaleIndependent(context);
}

std::size_t TextLayout::bytesLaidOut() {
    // Relaxed: a concurrent add may not show yet.
    return g_bytesLaidOut.load(std::memory_order_relaxed);
}

PangoContext* TextLayout::measuringContext() {
    return sharedMeasuringContext();
}

TextLayout::~TextLayout() {
    // Releases only this layout's reference. A private context goes with the layout; a shared one
    // stays with its owner.
    if (m_layout)
        g_object_unref(m_layout);
}

Rect TextLayout::endCaret() const {
    // Uses the laid-out, possibly trimmed, text. Unlike caretAt it adds no drawShift; the width 2
    // is fixed.
    const char* text = pango_layout_get_text(m_layout);
    PangoRectangle strong;
    pango_layout_get_cursor_pos(m_layout, text ? static_cast<int>(std::strlen(text)) : 0, &strong,
                                nullptr);
    return {static_cast<double>(strong.x) / PANGO_SCALE,
            static_cast<double>(strong.y) / PANGO_SCALE, 2,
            static_cast<double>(strong.height) / PANGO_SCALE};
}

double TextLayout::drawShift() const {
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    // Unbounded layouts report their block at x >= 0; keep the block's left at origin.
    const double dx = m_style.width > 0 ? 0 : -static_cast<double>(logical.x) / PANGO_SCALE;
    return dx + m_headIndent;
}

Rect TextLayout::caretAt(std::size_t index) const {
    // Clamped to the laid-out length, so an index past trimmed text gives the caret at its end.
    const std::size_t length = std::strlen(pango_layout_get_text(m_layout));
    PangoRectangle strong;
    pango_layout_get_cursor_pos(m_layout, static_cast<int>(std::min(index, length)), &strong,
                                nullptr);
    return {drawShift() + static_cast<double>(strong.x) / PANGO_SCALE,
            static_cast<double>(strong.y) / PANGO_SCALE, 2,
            static_cast<double>(strong.height) / PANGO_SCALE};
}

std::size_t TextLayout::indexAt(Point point) const {
    int index = 0;
    int trailing = 0;
    // Undoes drawShift first, so the point is read in draw() coordinates.
    pango_layout_xy_to_index(m_layout, pangoUnits(point.x - drawShift()), pangoUnits(point.y),
                             &index, &trailing);
    // A point on the trailing half of a character stands after it.
    const char* text = pango_layout_get_text(m_layout);
    const char* at = text + index;
    // Pango gives the cluster's first byte and a count of characters to step past: the right half
    // of a two-byte 'é' at 4 gives 6.
    for (; trailing > 0 && *at; --trailing)
        at = g_utf8_next_char(at);
    return static_cast<std::size_t>(at - text);
}

std::vector<Rect> TextLayout::rangeRects(std::size_t start, std::size_t end) const {
    std::vector<Rect> rects;
    // An empty or reversed range gives no rectangles.
    if (end <= start)
        return rects;
    const double dx = drawShift();
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        const std::size_t lineStart = static_cast<std::size_t>(line->start_index);
        const std::size_t lineEnd = lineStart + static_cast<std::size_t>(line->length);
        // In this do-while, continue still runs the loop condition, so the iterator advances.
        if (lineEnd < start || lineStart > end)
            continue;
        // A non-empty line ending exactly at start is skipped, since the range begins on the next
        // line; an empty line there is kept.
        if (lineEnd == start && lineEnd > lineStart)
            continue;
        int* ranges = nullptr;
        int count = 0;
        // Pango returns left and right pairs in its units, allocated for the caller and freed with
        // g_free below.
        pango_layout_line_get_x_ranges(line, static_cast<int>(std::max(start, lineStart)),
                                       static_cast<int>(std::min(end, lineEnd)), &ranges, &count);
        int top = 0;
        int bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        for (int i = 0; i < count; ++i) {
            const double left = static_cast<double>(ranges[2 * i]) / PANGO_SCALE;
            const double right = static_cast<double>(ranges[2 * i + 1]) / PANGO_SCALE;
            // Zero-width pieces are dropped. Tops and heights come from the iterator's line range.
            if (right > left)
                rects.push_back({dx + left, static_cast<double>(top) / PANGO_SCALE, right - left,
                                 static_cast<double>(bottom - top) / PANGO_SCALE});
        }
        g_free(ranges);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return rects;
}

std::pair<std::size_t, std::size_t> TextLayout::lineAround(std::size_t index) const {
    const std::size_t length = std::strlen(pango_layout_get_text(m_layout));
    int line = 0;
    // FALSE means the index itself, not the trailing edge of its character.
    pango_layout_index_to_line_x(m_layout, static_cast<int>(std::min(index, length)), FALSE, &line,
                                 nullptr);
    PangoLayoutLine* found = pango_layout_get_line_readonly(m_layout, line);
    // If Pango finds no line, the whole laid-out text is returned.
    if (!found)
        return {0, length};
    const auto start = static_cast<std::size_t>(found->start_index);
    return {start, start + static_cast<std::size_t>(found->length)};
}

std::optional<std::size_t> TextLayout::indexOnNextLine(std::size_t index, int direction) const {
    const std::size_t length = std::strlen(pango_layout_get_text(m_layout));
    const int at = static_cast<int>(std::min(index, length));
    int line = 0;
    pango_layout_index_to_line_x(m_layout, at, FALSE, &line, nullptr);
    const int target = line + (direction < 0 ? -1 : 1);
    // None before the first line or past the last.
    if (target < 0 || target >= lineCount())
        return std::nullopt;
    // caretAt adds drawShift and indexOnLine takes it off again, so the x stays in draw()
    // coordinates.
    return indexOnLine(target, caretAt(index).x());
}

std::vector<std::size_t> TextLayout::lineStarts() const {
    std::vector<std::size_t> starts;
    // Byte offsets into the laid-out, possibly trimmed, text, in line order.
    for (GSList* l = pango_layout_get_lines_readonly(m_layout); l; l = l->next)
        starts.push_back(
            static_cast<std::size_t>(static_cast<PangoLayoutLine*>(l->data)->start_index));
    return starts;
}

std::size_t TextLayout::indexOnLine(int target, double x) const {
    const char* text = pango_layout_get_text(m_layout);
    const std::size_t length = std::strlen(text);
    // Lines past either end clamp to the first or last line.
    target = std::clamp(target, 0, lineCount() - 1);
    // The x in the layout, then on the target line from that line's own left.
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    for (int i = 0; i < target; ++i)
        pango_layout_iter_next_line(iter);
    PangoRectangle extents;
    pango_layout_iter_get_line_extents(iter, nullptr, &extents);
    PangoLayoutLine* found = pango_layout_iter_get_line_readonly(iter);
    int hit = 0;
    int trailing = 0;
    // Pango wants x from the line's own left, so the line's logical x in the layout comes off.
    pango_layout_line_x_to_index(found, pangoUnits(x - drawShift()) - extents.x, &hit, &trailing);
    pango_layout_iter_free(iter);
    // On the trailing half of a cluster: after the whole of it.
    const char* to = text + hit;
    for (; trailing > 0 && *to; --trailing)
        to = g_utf8_next_char(to);
    // A wrapped line's last position is the next line's first: stay on this line.
    const std::size_t lineEnd = static_cast<std::size_t>(found->start_index + found->length);
    auto result = static_cast<std::size_t>(to - text);
    // Example: a wrapped line "abc " at 0 of length 4 gives 4, stepped back to 3. An empty line,
    // the text's end and a hard break before a newline keep the result.
    if (result == lineEnd && result > static_cast<std::size_t>(found->start_index) &&
        result < length && text[result] != '\n' && text[result] != '\r') {
        result = static_cast<std::size_t>(g_utf8_prev_char(text + result) - text);
    }
    return result;
}

Size TextLayout::size() const {
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    // The logical box width, in points.
    double width = static_cast<double>(logical.width) / PANGO_SCALE;
    // Without a width, alignment offsets are meaningless; with one, the block spans
    // from the leftmost to the rightmost ink of its lines.
    width += m_headIndent;
    if (m_style.width > 0)
        width = std::min(width, m_style.width);
    // Adds every paragraph gap down to the last line.
    const double gaps = paragraphGapBefore(lineCount() - 1);
    return {width, static_cast<double>(logical.height) / PANGO_SCALE + gaps};
}

int TextLayout::lineCount() const {
    return pango_layout_get_line_count(m_layout);
}

void TextLayout::matchTarget(cairo_t* cr) const {
    // Only the target's scale and turn matter to the text; where it stands does not,
    // and bringing the context in step lays a long text out again.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // The matrix's linear part only; its translation is left out.
    const std::array<double, 4> linear{matrix.xx, matrix.yx, matrix.xy, matrix.yy};
    // The first call always updates, since m_matched starts empty.
    if (m_sharedContext || (m_matched && *m_matched == linear))
        return;
    m_matched = linear;
    pango_cairo_update_layout(cr, m_layout);
}

void TextLayout::draw(cairo_t* cr, Point origin) const {
    // Save and restore keep the color source and move from reaching the caller's cairo state.
    cairo_save(cr);
    const Color& c = m_style.color;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    const double dx = drawShift();
    matchTarget(cr);
    double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const double gaps = paragraphGapBefore(lineCount() - 1);
    // Fast path: no gaps and the block wholly inside the clip vertically, so one show_layout call
    // draws it all.
    if (gaps <= 0 && origin.y >= clipTop && origin.y + size().height <= clipBottom) {
        cairo_move_to(cr, origin.x + dx, origin.y);
        pango_cairo_show_layout(cr, m_layout);
        cairo_restore(cr);
        return;
    }
    // Line by line, the lines that meet the clip only; with paragraph spacing each
    // line moves down by the gaps of the paragraphs above it.
    const double spacing = m_style.paragraph ? m_style.paragraph->paragraphSpacing : 0;
    double gap = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    bool first = true;
    do {
        PangoLayoutLine* shown = pango_layout_iter_get_line_readonly(iter);
        if (!first && shown->is_paragraph_start && spacing > 0)
            gap += spacing;
        first = false;
        int top = 0;
        int bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        // A line's ink may stand out of its range by about a line.
        const double height = static_cast<double>(bottom - top) / PANGO_SCALE;
        const double y = origin.y + gap;
        // Lines above the clip are skipped, widened by one line height for ink; continue still
        // advances the iterator.
        if (y + static_cast<double>(bottom) / PANGO_SCALE + height < clipTop)
            continue;
        // Lines only go down, so the first line below the clip ends the loop.
        if (y + static_cast<double>(top) / PANGO_SCALE - height > clipBottom)
            break;
        PangoRectangle extents;
        pango_layout_iter_get_line_extents(iter, nullptr, &extents);
        const double baseline =
            static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        // pango_cairo_show_layout_line draws from the current point at the baseline, so the move
        // adds the line's own x (alignment, indent) and its baseline.
        cairo_move_to(cr, origin.x + dx + static_cast<double>(extents.x) / PANGO_SCALE,
                      y + baseline);
        pango_cairo_show_layout_line(cr, shown);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    cairo_restore(cr);
}

Size drawTextInRect(cairo_t* cr, const std::string& text, const TextStyle& style,
                    const Rect& rect) {
    // Empty text draws nothing and returns a zero size.
    if (text.empty())
        return {};
    TextStyle boxed = style;
    boxed.width = rect.width();
    // The rectangle's height limits only a style with neither maxLines nor maxHeight.
    if (boxed.maxLines == 0 && boxed.maxHeight <= 0)
        boxed.maxHeight = rect.height();
    TextLayout layout(text, boxed, cr);
    const Size size = layout.size();
    // Centred: rect height 44 with text height 20 puts the top 12 down. Taller text gets a
    // negative offset and overflows both ends evenly.
    layout.draw(cr, {rect.x(), rect.y() + (rect.height() - size.height) / 2});
    return size;
}
