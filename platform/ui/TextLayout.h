#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Color.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;
typedef struct _PangoAttrList PangoAttrList;

// How a block of text is laid out: width 0 is unbounded; maxLines 0 is unlimited;
// maxHeight 0 is unlimited. Text cut by a limit ends with an ellipsis. Only what
// the lines or the height can show of a text is laid out (see TextBudget); without
// either, the whole text, up to TextBudget::kMaxTextBytes. Lines break between
// words or characters, never adding a hyphen the text does not hold.
struct TextStyle {
    Font font = Font::system(17);
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;
    double width = 0;
    int maxLines = 0;
    double maxHeight = 0;
    // False: the text on one line however long, never cut (a field scrolls it).
    bool wraps = true;
    // Line and paragraph setting of attributed text; its alignment wins over `alignment`.
    std::optional<ParagraphStyle> paragraph;

    bool operator==(const TextStyle&) const = default;
};

// A pango layout of plain or attributed text. Without a cairo context it uses the
// shared measuring context, so sizes do not depend on where the text is painted.
class TextLayout {
public:
    TextLayout(const std::string& text, const TextStyle& style, cairo_t* cr = nullptr);
    TextLayout(const std::vector<TextRun>& runs, const TextStyle& style, cairo_t* cr = nullptr);
    // Attributed text with its paragraph style (that of its first character).
    TextLayout(const AttributedString& text, const TextStyle& style, cairo_t* cr = nullptr);
    // A layout with a context of its own, to keep from paint to paint: drawing brings
    // its context in step with the target, which lays the text out again only when
    // the target's scale differs from the last one.
    struct Retained {};
    TextLayout(const std::string& text, const TextStyle& style, Retained);
    TextLayout(const std::vector<TextRun>& runs, const TextStyle& style, Retained);
    // A layout on a context its owner keeps in step with the target (one for the
    // many layouts of a long text): drawing leaves the context as it is.
    struct Shared {
        PangoContext* context;
    };
    TextLayout(const std::string& text, const TextStyle& style, Shared shared);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const TextStyle& style() const { return m_style; }
    // Logical size of the laid-out text, in points.
    Size size() const;
    int lineCount() const;
    // Where a caret after the last character stands, in layout points.
    Rect endCaret() const;
    // Where the layout's text sits as draw() paints it from origin {0, 0}: the caret
    // before the byte at `index`; the byte offset of the caret position nearest a
    // point; the rectangles covering the bytes [start, end), one a line; and the
    // bytes [start, end) of the line holding `index`.
    Rect caretAt(std::size_t index) const;
    std::size_t indexAt(Point point) const;
    std::vector<Rect> rangeRects(std::size_t start, std::size_t end) const;
    std::pair<std::size_t, std::size_t> lineAround(std::size_t index) const;
    // The caret position on the line above (-1) or below (+1) the one holding the
    // caret at `index`, nearest its x, before or after a whole cluster; none past
    // the first or the last line.
    std::optional<std::size_t> indexOnNextLine(std::size_t index, int direction) const;
    // Where each line starts, in bytes of the text laid out.
    std::vector<std::size_t> lineStarts() const;
    // The caret position on a line (0 the first; past the last: the last) nearest x,
    // before or after a whole cluster.
    std::size_t indexOnLine(int line, double x) const;
    // Brings a retained layout's context in step with the target before measuring.
    void matchTarget(cairo_t* cr) const;
    // Paints with the top-left of the text block at origin: the lines that meet the
    // clip only, so a long text costs what shows.
    void draw(cairo_t* cr, Point origin) const;

    // The shared measuring context: metrics that do not depend on the target's scale.
    static PangoContext* measuringContext();
    // Sets a context up as every layout's: font options and resolution.
    static void prepareContext(PangoContext* context);
    // The bytes of text all layouts were given, to check what an edit costs.
    static std::size_t bytesLaidOut();

private:
    void setUp(const std::string& text, const TextStyle& style, cairo_t* cr, bool ownContext,
               double smallestFontSize);
    void applyRuns(const std::vector<AttributedRun>& runs);
    void applyParagraph(const ParagraphStyle& paragraph, PangoAttrList* attributes);
    // How far draw() moves the layout's own coordinates right.
    double drawShift() const;
    // Extra room of paragraph spacing above `line`.
    double paragraphGapBefore(int line) const;
    PangoLayout* m_layout = nullptr;
    // The scale and turn of the target the context was last brought in step with.
    mutable std::optional<std::array<double, 4>> m_matched;
    // The context is its owner's to bring in step.
    bool m_sharedContext = false;
    double m_headIndent = 0;
    TextStyle m_style;
};

// Paints a one-block text into a rectangle with the alignment of the style, centred
// vertically (as labels and buttons do). Returns the painted text's size.
Size drawTextInRect(cairo_t* cr, const std::string& text, const TextStyle& style, const Rect& rect);
