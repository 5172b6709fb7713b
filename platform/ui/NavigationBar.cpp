/*
 * Paints a navigation bar and lays out the views of one navigation item on it. The look setters
 * each ignore an unchanged value, and otherwise repaint and call the look-change callback.
 * showItem removes the views it added last time, then places the right items inward from the right
 * edge, then either a back button or the left items from the left edge. Last comes a title view,
 * or a title label kept clear of both sides. The back button's title is shortened, or dropped,
 * when it would squeeze the title or when the global appearance moves it off the bar. One shared
 * NavigationBarAppearance is restored to defaults by a reset entry.
 */
#include <cairo.h>

#include <algorithm>

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr double kEdgeMargin = 16;
constexpr double kItemGap = 8;
constexpr double kButtonHeight = 30;
constexpr double kArrowWidth = 14;
constexpr double kMinimumImageSide = 22;
const Font kItemFont = Font::system(17);
const Font kTitleFont = Font::boldSystem(17);

// Item views sit below the status bar, inside the bar's own height.
double barContentTop() {
    return NavigationBar::statusBarHeight;
}

// Top of a view of this height centred in the 44-point bar below the status bar.
double centredTop(double height) {
    // A 30-high button in the 44-point bar sits 7 points below the status bar.
    return barContentTop() + (NavigationBar::barHeight - height) / 2;
}

// Rounded up so a label of this width never cuts off the measured text.
double textWidth(const std::string& text, const Font& font) {
    return std::ceil(TextMeasure::boundingSize(text, font).width);
}

}  // namespace

NavigationBarAppearance& NavigationBarAppearance::global() {
    // A function-local static: every caller shares one appearance.
    static NavigationBarAppearance appearance;
    return appearance;
}

namespace {

// A namespace-scope static registers this lambda with the reset registry, which puts the shared
// appearance back to its defaults at the ClientsAndState stage.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] {
                                      NavigationBarAppearance::global() = NavigationBarAppearance();
                                  }};

}  // namespace

void NavigationBar::lookDidChange() {
    setNeedsDisplay();
    if (m_onLookChange)
        m_onLookChange();
}

void NavigationBar::setBarStyle(BarStyle style) {
    if (style == m_barStyle)
        return;
    m_barStyle = style;
    lookDidChange();
}

void NavigationBar::setBackgroundImageName(const std::string& name) {
    if (name == m_backgroundImageName)
        return;
    m_backgroundImageName = name;
    // An empty name clears the image instead of looking it up, so the fill colour shows again.
    m_backgroundImage = name.empty() ? nullptr : Image::named(name);
    lookDidChange();
}

void NavigationBar::setTranslucent(bool value) {
    if (value == m_translucent)
        return;
    m_translucent = value;
    lookDidChange();
}

void NavigationBar::setTintColor(const Color& color) {
    if (color == m_tintColor)
        return;
    m_tintColor = color;
    lookDidChange();
}

void NavigationBar::setTitleColor(const Color& color) {
    if (color == m_titleColor)
        return;
    m_titleColor = color;
    lookDidChange();
}

void NavigationBar::setBarTintColor(const Color& color) {
    if (color == m_barTintColor)
        return;
    m_barTintColor = color;
    lookDidChange();
}

Color NavigationBar::effectiveTitleColor() const {
    // The black style forces white titles whatever title colour was set.
    return m_barStyle == BarStyle::Black ? Color::white() : m_titleColor;
}

void NavigationBar::drawContent(cairo_t* cr) {
    const Rect b = bounds();
    if (m_backgroundImage) {
        // A background image replaces the fill, stretched to the bounds; translucency and the bar
        // tint apply only to the fill.
        drawImage(cr, *m_backgroundImage, b, ContentMode::ScaleToFill);
    } else {
        Color fill = m_barStyle == BarStyle::Black ? Color::rgb(22, 22, 22) : m_barTintColor;
        // Translucency scales the alpha: an opaque tint is drawn at 0.92.
        if (m_translucent)
            fill = fill.withAlpha(fill.a * 0.92);
        cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
        cairo_rectangle(cr, 0, 0, b.width(), b.height());
        cairo_fill(cr);
    }
    // Hairline under the bar.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    // The hairline is a half-point strip along the bottom edge, drawn over an image as well.
    cairo_rectangle(cr, 0, b.height() - 0.5, b.width(), 0.5);
    cairo_fill(cr);
}

double NavigationBar::backButtonWidth(const std::string& title) {
    // Arrow plus title plus 4 points, never under arrow + 8: a 40-wide title gives 58, and an
    // empty title gives 22.
    return std::max(kArrowWidth + (title.empty() ? 0 : textWidth(title, kItemFont) + 4),
                    kArrowWidth + 8);
}

std::string NavigationBar::fittingBackTitle(const std::string& backTitle, double titleWidth,
                                            double rightExtent) const {
    // As on the phone: a back title that would squeeze the title gives way to
    // "返回", then to the arrow alone.
    const double width = bounds().width();
    // Tries the full back title, then the short one. Room is the width minus twice the larger
    // side, so the title stays centred. For example, width 375 and a 58-wide back button give left
    // = 8 + 58 + 8 = 74; with a right extent of 60, room is 375 − 148 = 227.
    for (const std::string& candidate : {backTitle, std::string(kShortBackTitle)}) {
        const double left = kEdgeMargin / 2 + backButtonWidth(candidate) + kItemGap;
        const double room = width - 2 * std::max(left, rightExtent);
        if (titleWidth <= room)
            return candidate;
    }
    // Empty means the back button shows only the arrow.
    return "";
}

bool NavigationBar::backTitleMovedOffBar(const std::string& title) const {
    if (title.empty())
        return false;
    const Point moved = BarButtonItemAppearance::global().backButtonTitlePositionAdjustment;
    const Size size = TextMeasure::boundingSize(title, kItemFont);
    const double left = kEdgeMargin / 2 + kArrowWidth + moved.x;
    const double top = (barHeight - size.height) / 2 + moved.y;
    // The title counts as off the bar only when its measured box lies wholly outside the bar's
    // width or its 44-point height.
    return left + size.width <= 0 || left >= bounds().width() || top + size.height <= 0 ||
           top >= barHeight;
}

ViewPtr NavigationBar::makeBackButton(const std::string& title, std::function<void()> onBack) {
    auto button = Button::create(ButtonType::System);
    button->setTitle(title);
    button->setTitleFont(kItemFont);
    button->setTitleColor(m_tintColor);
    const Point moved = BarButtonItemAppearance::global().backButtonTitlePositionAdjustment;
    // Moves the title past the arrow and by the shared appearance's adjustment, so both buttons
    // agree with backTitleMovedOffBar.
    button->setTitleEdgeInsets({moved.y, kArrowWidth + moved.x, -moved.y, -moved.x});
    button->setFrame({0, 0, backButtonWidth(title), kButtonHeight});

    auto arrow = make<Label>(Rect{0, 0, kArrowWidth, kButtonHeight});
    arrow->setText("<");
    arrow->setFont(Font::system(20));
    arrow->setTextColor(m_tintColor);
    // The arrow takes no touches, so taps on it reach the button.
    arrow->setUserInteractionEnabled(false);
    button->addSubview(arrow);

    if (onBack)
        button->addTarget(ControlEvent::TouchUpInside, std::move(onBack));
    m_backButton = button;
    return button;
}

ViewPtr NavigationBar::makeItemView(const BarButtonItemPtr& item) {
    if (item->customView) {
        // The custom view keeps its frame, read relative to a slot of its extent.
        const Rect f = item->customView->frame();
        // Positive origin offsets widen the slot so the custom view keeps its offset: a frame of
        // (4, −2, 30, 20) gives a 34 × 20 slot.
        const double width = std::max(0.0, f.x()) + f.width();
        const double height = std::max(0.0, f.y()) + f.height();
        auto slot = View::create({0, 0, width, height});
        // Removed first so it moves out of any earlier slot into this one.
        item->customView->removeFromSuperview();
        slot->addSubview(item->customView);
        return slot;
    }

    auto button = Button::create(ButtonType::System);
    button->setTitleColor(m_tintColor);
    // The button holds the item weakly, so it does not keep the item alive, and a tap after the
    // item is gone does nothing.
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addTarget(ControlEvent::TouchUpInside, [weakItem] {
        auto it = weakItem.lock();
        if (it && it->action)
            it->action();
    });
    if (item->systemItem == BarButtonSystemItem::Add) {
        button->setTitle("+");
        button->setTitleFont(Font::system(28));
        button->setFrame({0, 0, 30, kButtonHeight});
        return button;
    }
    if (!item->imageName.empty()) {
        ImagePtr image = Image::named(item->imageName);
        // A missing image still reserves a 22-point square, and any image gets a frame of at least
        // 22 on each side.
        Size size = image ? image->size() : Size{kMinimumImageSide, kMinimumImageSide};
        button->setImage(image);
        button->setFrame({0, 0, std::max(size.width, kMinimumImageSide),
                          std::max(size.height, kMinimumImageSide)});
        // An item with an image and no title is done here; with a title, the title is added beside
        // the image.
        if (item->title.empty())
            return button;
    }
    const Font font = item->style == BarButtonStyle::Done ? Font::boldSystem(17) : kItemFont;
    button->setTitle(item->title);
    button->setTitleFont(font);
    // Keeps any wider width already set, such as an image's.
    button->setFrame(
        {0, 0, std::max(textWidth(item->title, font) + 4, button->frame().width()), kButtonHeight});
    return button;
}

void NavigationBar::showItem(const NavigationItem& item, const std::string& title,
                             const std::optional<std::string>& backTitle,
                             std::function<void()> onBack) {
    for (const auto& view : m_itemViews)
        view->removeFromSuperview();
    m_itemViews.clear();
    // These point into the views just removed, so they are cleared before the new item is shown.
    m_backButton.reset();
    m_leftItemView.reset();
    const double width = bounds().width();

    // Each placed view is centred in the bar and recorded, so the next showItem removes it.
    auto place = [this](const ViewPtr& view, double x) {
        Rect f = view->frame();
        view->setFrame({x, centredTop(f.height()), f.width(), f.height()});
        addSubview(view);
        m_itemViews.push_back(view);
    };

    // Right side, from the right edge inward.
    double right = width - kEdgeMargin;
    // The first right item is the rightmost. Fixed spaces only move the edge, and flexible spaces
    // are ignored. In a 375-wide bar, a 30-wide first item lands at x = 329, and the edge moves to
    // 321.
    for (const auto& barItem : item.rightBarButtonItems()) {
        if (!barItem || barItem->systemItem == BarButtonSystemItem::FlexibleSpace)
            continue;
        if (barItem->systemItem == BarButtonSystemItem::FixedSpace) {
            right -= barItem->width;
            continue;
        }
        auto view = makeItemView(barItem);
        right -= view->frame().width();
        place(view, right);
        right -= kItemGap;
    }

    // Left side, from the left edge inward; fixed spaces move the next item.
    double left = kEdgeMargin;
    // When there is a back title, the left items are not shown.
    if (backTitle) {
        const double titleWidth =
            item.titleView() ? item.titleView()->frame().width() : textWidth(title, kTitleFont);
        // `width - right` is how far the right items reach in from the right edge.
        std::string shownTitle = fittingBackTitle(*backTitle, titleWidth, width - right);
        if (backTitleMovedOffBar(shownTitle))
            shownTitle.clear();
        auto back = makeBackButton(shownTitle, std::move(onBack));
        // The back button starts at half the edge margin, 8 points.
        place(back, kEdgeMargin / 2);
        left = back->frame().maxX() + kItemGap;
    } else {
        for (const auto& barItem : item.leftBarButtonItems()) {
            if (!barItem || barItem->systemItem == BarButtonSystemItem::FlexibleSpace)
                continue;
            if (barItem->systemItem == BarButtonSystemItem::FixedSpace) {
                left += barItem->width;
                continue;
            }
            auto view = makeItemView(barItem);
            place(view, left);
            left += view->frame().width() + kItemGap;
            if (!m_leftItemView)
                m_leftItemView = barItem->customView ? barItem->customView : view;
        }
    }

    // Title in the middle, kept clear of the items on both sides.
    if (item.titleView()) {
        auto titleView = item.titleView();
        titleView->removeFromSuperview();
        // A title view is centred on the bar and is not narrowed to keep clear of the items.
        titleView->setCenter({width / 2, barContentTop() + barHeight / 2});
        addSubview(titleView);
        m_itemViews.push_back(titleView);
        return;
    }
    if (title.empty())
        return;
    const double side = std::max(left, width - right);
    // Both sides take the larger extent, so the label stays centred. For example, left 74 and
    // right extent 60 in a 375 bar give a room of 227, so a 300-wide title becomes a 227-wide
    // label at x = 74.
    const double room = std::max(0.0, width - 2 * side);
    const double labelWidth = std::min(textWidth(title, kTitleFont), room);
    auto label =
        make<Label>(Rect{(width - labelWidth) / 2, barContentTop(), labelWidth, barHeight});
    label->setText(title);
    label->setFont(kTitleFont);
    label->setTextColor(effectiveTitleColor());
    label->setTextAlignment(TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    addSubview(label);
    m_itemViews.push_back(label);
}
