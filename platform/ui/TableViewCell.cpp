/*
 * Sets up a table row view: a content view that spans the row minus the accessory's width, plus
 * labels and an image created on first request inside that content view. Setters skip unchanged
 * values and ask for layout or redisplay. layoutSubviews places the background, accessory view,
 * image and labels in that order, since the label width depends on the content width. drawContent
 * paints the selection fill, the drawn accessory glyph and the separator line over the cell's own
 * background.
 */
#include <cairo.h>

#include <algorithm>

#include "platform/ui/HeldSubview.h"
#include "platform/ui/TableView.h"

namespace {

// kMargin is the gap at the left edge, after the image, at the right of the text, and on both
// sides of an accessory view.
constexpr double kMargin = 15;
// Width set aside for a drawn accessory when no accessory view is set.
constexpr double kAccessoryWidth = 33;
const Color kDetailGrey = Color::rgb(142, 142, 147);
const Color kChevronGrey = Color::rgb(199, 199, 204);
const Color kSelectedFill = Color::white(0.85);

void fill(cairo_t* cr, const Rect& r, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr);
}

}  // namespace

// Starts at 320×44; the table and layoutSubviews resize the cell and content view later.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}),
      m_style(style),
      m_reuseIdentifier(std::move(reuseIdentifier)),
      m_contentView(View::create(Rect{0, 0, 320, 44})) {
    setBackgroundColor(Color::white());
    addSubview(m_contentView);
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!m_textLabel) {
        m_textLabel = make<Label>();
        m_textLabel->setFont(Font::system(17));
        m_contentView->addSubview(m_textLabel);
        // The new label has no frame until the next layoutSubviews places it.
        setNeedsLayout();
    }
    return m_textLabel;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (!m_detailTextLabel) {
        m_detailTextLabel = make<Label>();
        // In Subtitle style the detail is a small line under the text. In other styles it is grey
        // and right-aligned across the full text width, sharing the row with the text label.
        if (m_style == TableViewCellStyle::Subtitle) {
            m_detailTextLabel->setFont(Font::system(12));
        } else {
            m_detailTextLabel->setFont(Font::system(17));
            m_detailTextLabel->setTextColor(kDetailGrey);
            m_detailTextLabel->setTextAlignment(TextAlignment::Right);
        }
        m_contentView->addSubview(m_detailTextLabel);
        setNeedsLayout();
    }
    return m_detailTextLabel;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!m_imageView) {
        m_imageView = make<ImageView>();
        m_contentView->addSubview(m_imageView);
        setNeedsLayout();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(TableViewCellAccessory type) {
    if (type == m_accessoryType)
        return;
    m_accessoryType = type;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    replaceEdgeView(m_accessoryView, std::move(view));
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    replaceEdgeView(m_backgroundView, std::move(view));
}

void TableViewCell::replaceEdgeView(std::shared_ptr<View>& held, std::shared_ptr<View> view) {
    replaceHeldSubview(*this, held, std::move(view));
}

void TableViewCell::setSelectionStyleNone(bool none) {
    if (none == m_selectionStyleNone)
        return;
    m_selectionStyleNone = none;
    setNeedsDisplay();
}

void TableViewCell::setShowsSeparator(bool shows) {
    if (shows == m_showsSeparator)
        return;
    m_showsSeparator = shows;
    setNeedsDisplay();
}

void TableViewCell::setSeparatorColor(const Color& color) {
    if (color == m_separatorColor)
        return;
    m_separatorColor = color;
    setNeedsDisplay();
}

void TableViewCell::setSeparatorInset(double inset) {
    if (inset == m_separatorInset)
        return;
    m_separatorInset = inset;
    setNeedsDisplay();
}

// `animated` is ignored; the change only triggers a redraw.
void TableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    if (selected == m_selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
}

// For example, a 24-wide accessory view takes 24 + 2×15 = 54, a drawn accessory takes 33, and no
// accessory takes 0.
double TableViewCell::accessoryWidth() const {
    if (m_accessoryView)
        return m_accessoryView->frame().width() + 2 * kMargin;
    return m_accessoryType == TableViewCellAccessory::None ? 0 : kAccessoryWidth;
}

void TableViewCell::layoutSubviews() {
    const Rect box = bounds();
    if (m_backgroundView) {
        // The background view goes in at index 0 so it stays under the content view. It is
        // re-added if something else took it as a subview.
        if (m_backgroundView->superview() != this)
            insertSubview(m_backgroundView, 0);
        m_backgroundView->setFrame(box);
    }
    if (m_accessoryView) {
        if (m_accessoryView->superview() != this)
            addSubview(m_accessoryView);
        const Size size = m_accessoryView->frame().size;
        // Keeps the view's own size, right-aligned at kMargin and vertically centred. A 24×24 view
        // in a 320×44 cell lands at (281, 10).
        m_accessoryView->setFrame({box.maxX() - kMargin - size.width, box.midY() - size.height / 2,
                                   size.width, size.height});
    }
    // Clamped at 0 so an accessory wider than the cell gives no negative width. For example, 320 −
    // 33 = 287.
    const double contentWidth = std::max(0.0, box.width() - accessoryWidth());
    m_contentView->setFrame({0, 0, contentWidth, box.height()});

    double x = kMargin;
    if (m_imageView && m_imageView->image()) {
        Size size = m_imageView->image()->size();
        // Only taller images are shrunk, keeping their aspect ratio. A 60×88 image in a 44-high
        // row becomes 30×44, and the text then starts at x = 15 + 30 + 15 = 60.
        if (size.height > box.height() && size.height > 0) {
            size = {size.width * box.height() / size.height, box.height()};
        }
        m_imageView->setFrame({kMargin, box.midY() - size.height / 2, size.width, size.height});
        x = kMargin + size.width + kMargin;
    }
    const double width = std::max(0.0, contentWidth - x - kMargin);
    const bool subtitle = m_style == TableViewCellStyle::Subtitle;
    // Stacking happens only in Subtitle style with a non-empty detail. Otherwise both labels fill
    // the full height.
    if (subtitle && m_detailTextLabel && !m_detailTextLabel->text().empty()) {
        const double top = m_textLabel ? TextMeasure::lineHeight(m_textLabel->font()) : 0;
        const double bottom = TextMeasure::lineHeight(m_detailTextLabel->font());
        // Centres the pair of lines vertically. A 20-high line plus a 15-high line in a 44-high
        // row start at y = 4.5.
        const double y = (box.height() - top - bottom) / 2;
        if (m_textLabel)
            m_textLabel->setFrame({x, y, width, top});
        m_detailTextLabel->setFrame({x, y + top, width, bottom});
        return;
    }
    if (m_textLabel)
        m_textLabel->setFrame({x, 0, width, box.height()});
    if (m_detailTextLabel)
        m_detailTextLabel->setFrame({x, 0, width, box.height()});
}

void TableViewCell::drawContent(cairo_t* cr) {
    const Rect box = bounds();
    // With selectionStyleNone the selected state is kept but not painted.
    if (m_selected && !m_selectionStyleNone)
        fill(cr, box, kSelectedFill);
    // The glyph is drawn only when there is no accessory view, about 19 points in from the right
    // edge.
    if (!m_accessoryView && m_accessoryType != TableViewCellAccessory::None) {
        const double cx = box.maxX() - kMargin - 4;
        const double cy = box.midY();
        cairo_save(cr);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (m_accessoryType == TableViewCellAccessory::DisclosureIndicator) {
            cairo_set_source_rgb(cr, kChevronGrey.r, kChevronGrey.g, kChevronGrey.b);
            cairo_move_to(cr, cx - 3, cy - 6.5);
            cairo_line_to(cr, cx + 3, cy);
            cairo_line_to(cr, cx - 3, cy + 6.5);
        } else {
            const Color blue = Color::systemBlue();
            cairo_set_source_rgb(cr, blue.r, blue.g, blue.b);
            cairo_move_to(cr, cx - 9, cy);
            cairo_line_to(cr, cx - 4, cy + 5);
            cairo_line_to(cr, cx + 4, cy - 6);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (m_showsSeparator) {
        // A half-point line along the bottom edge. It starts at the inset and runs to the right
        // edge, so its width is reduced by the inset.
        fill(cr,
             {box.x() + m_separatorInset, box.maxY() - 0.5, box.width() - m_separatorInset, 0.5},
             m_separatorColor);
    }
}
