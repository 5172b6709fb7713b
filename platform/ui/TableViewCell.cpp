#include <cairo.h>

#include <algorithm>

#include "platform/ui/TableView.h"

namespace {

constexpr double kMargin = 15;
constexpr double kAccessoryWidth = 33;
const Color kDetailGrey = Color::rgb(142, 142, 147);
const Color kChevronGrey = Color::rgb(199, 199, 204);
const Color kSelectedFill = Color::white(0.85);

void fill(cairo_t* cr, const Rect& r, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr);
}

// Swaps a view held in a public field into place, removing the one it replaced.
void placeSubview(View& parent, std::shared_ptr<View>& placed, const std::shared_ptr<View>& wanted,
                  bool atBack) {
    if (placed && placed != wanted && placed->superview() == &parent)
        placed->removeFromSuperview();
    placed = wanted;
    if (!wanted || wanted->superview() == &parent)
        return;
    if (atBack) {
        parent.insertSubview(wanted, 0);
    } else {
        parent.addSubview(wanted);
    }
}

}  // namespace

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
        setNeedsLayout();
    }
    return m_textLabel;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (!m_detailTextLabel) {
        m_detailTextLabel = make<Label>();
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

void TableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    if (selected == m_selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
}

double TableViewCell::accessoryWidth() const {
    if (accessoryView)
        return accessoryView->frame().width() + 2 * kMargin;
    return accessoryType == TableViewCellAccessory::None ? 0 : kAccessoryWidth;
}

void TableViewCell::layoutSubviews() {
    const Rect box = bounds();
    placeSubview(*this, m_placedBackground, backgroundView, true);
    if (backgroundView)
        backgroundView->setFrame(box);
    placeSubview(*this, m_placedAccessory, accessoryView, false);
    if (accessoryView) {
        const Size size = accessoryView->frame().size;
        accessoryView->setFrame({box.maxX() - kMargin - size.width, box.midY() - size.height / 2,
                                 size.width, size.height});
    }
    const double contentWidth = std::max(0.0, box.width() - accessoryWidth());
    m_contentView->setFrame({0, 0, contentWidth, box.height()});

    double x = kMargin;
    if (m_imageView && m_imageView->image()) {
        Size size = m_imageView->image()->size();
        if (size.height > box.height() && size.height > 0) {
            size = {size.width * box.height() / size.height, box.height()};
        }
        m_imageView->setFrame({kMargin, box.midY() - size.height / 2, size.width, size.height});
        x = kMargin + size.width + kMargin;
    }
    const double width = std::max(0.0, contentWidth - x - kMargin);
    const bool subtitle = m_style == TableViewCellStyle::Subtitle;
    if (subtitle && m_detailTextLabel && !m_detailTextLabel->text().empty()) {
        const double top = m_textLabel ? TextMeasure::lineHeight(m_textLabel->font()) : 0;
        const double bottom = TextMeasure::lineHeight(m_detailTextLabel->font());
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
    if (m_selected && !selectionStyleNone)
        fill(cr, box, kSelectedFill);
    if (!accessoryView && accessoryType != TableViewCellAccessory::None) {
        const double cx = box.maxX() - kMargin - 4;
        const double cy = box.midY();
        cairo_save(cr);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (accessoryType == TableViewCellAccessory::DisclosureIndicator) {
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
    if (showsSeparator) {
        fill(cr, {box.x() + separatorInset, box.maxY() - 0.5, box.width() - separatorInset, 0.5},
             separatorColor);
    }
}
