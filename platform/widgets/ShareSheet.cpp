/*
 * Shows a full-size dimmed overlay with a panel at its bottom: a title, item buttons in a grid of
 * kColumns, and an optional cancel button. build() creates the subviews once. showInView() adds
 * the sheet and slides the panel up, and hide() slides it down and then removes the sheet. A tap
 * on an item, on cancel, or on the dim area hides the sheet first and then tells the delegate.
 */
#include "platform/widgets/ShareSheet.h"

#include <algorithm>

#include "platform/ui/ImageView.h"

namespace {

constexpr double kItemLabelHeight = 20;
constexpr double kIconTop = 12;
constexpr double kCancelGap = 6;

}  // namespace

ShareSheet::ShareSheet(std::string title, std::optional<std::string> cancelTitle,
                       std::vector<Item> items)
    : m_title(std::move(title)), m_cancelTitle(std::move(cancelTitle)), m_items(std::move(items)) {
    // The translucent black dims whatever the sheet covers.
    setBackgroundColor(Color::black().withAlpha(0.4));
}

std::shared_ptr<ShareSheet> ShareSheet::create(std::string title,
                                               std::optional<std::string> cancelTitle,
                                               std::vector<Item> items) {
    return make<ShareSheet>(std::move(title), std::move(cancelTitle), std::move(items));
}

void ShareSheet::build() {
    // Built once; showing the sheet again reuses the same views.
    if (m_panel)
        return;
    m_panel = View::create();
    m_panel->setBackgroundColor(Color::hex(0xF5F5F5));
    addSubview(m_panel);

    m_titleLabel = make<Label>();
    m_titleLabel->setText(m_title);
    m_titleLabel->setFont(Font::system(15));
    m_titleLabel->setTextColor(Color::hex(0x666666));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_panel->addSubview(m_titleLabel);

    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The index is what the delegate receives in onShareButton().
        auto button = makeItemButton(m_items[i], static_cast<int>(i));
        m_panel->addSubview(button);
        m_itemButtons.push_back(button);
    }

    if (m_cancelTitle) {
        m_cancelButton = make<Button>();
        m_cancelButton->setBackgroundColor(Color::white());
        m_cancelButton->setTitle(*m_cancelTitle);
        m_cancelButton->setTitleColor(Color::hex(0x202020));
        m_cancelButton->setTitleFont(Font::system(17));
        // A weak capture, because the sheet owns the button, and a strong one would keep both
        // alive.
        std::weak_ptr<View> weak = weak_from_this();
        m_cancelButton->addTarget(ControlEvent::TouchUpInside, [weak] {
            if (auto self = std::static_pointer_cast<ShareSheet>(weak.lock()))
                self->cancel();
        });
        m_panel->addSubview(m_cancelButton);
    }
}

// The icon and title are parts of the button's face: they take no touches, so a
// tap anywhere on the target reaches the button.
ButtonPtr ShareSheet::makeItemButton(const Item& item, int index) {
    auto button = make<Button>();
    auto icon = make<ImageView>();
    icon->setContentMode(ContentMode::ScaleAspectFit);
    if (!item.imageName.empty())
        icon->setImage(Image::named(item.imageName));
    icon->setUserInteractionEnabled(false);
    // The icon has to be the first subview and the label the second, because layoutSubviews()
    // places parts[0] and parts[1].
    button->addSubview(icon);
    auto label = make<Label>();
    label->setText(item.title);
    label->setFont(Font::system(13));
    label->setTextColor(Color::hex(0x202020));
    label->setTextAlignment(TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    button->addSubview(label);
    std::weak_ptr<View> weak = weak_from_this();
    button->addTarget(ControlEvent::TouchUpInside, [weak, index] {
        if (auto self = std::static_pointer_cast<ShareSheet>(weak.lock()))
            self->chooseItem(index);
    });
    return button;
}

double ShareSheet::panelHeight() const {
    const int count = static_cast<int>(m_items.size());
    // Rounds up, with at least one row even when there are no items. For example, if kColumns were
    // 4, 7 items would give (7 + 3) / 4 = 2 rows.
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    double height = kTitleHeight + rows * kItemHeight;
    if (m_cancelTitle)
        height += kCancelGap + kCancelHeight;
    return height;
}

Rect ShareSheet::panelFrame(bool shown) const {
    const Size size = bounds().size;
    const double height = panelHeight();
    // When hidden, the panel sits just below the bottom edge, out of sight.
    return {0, shown ? size.height - height : size.height, size.width, height};
}

void ShareSheet::layoutSubviews() {
    if (!m_panel)
        return;
    // Follows m_showing, so a layout pass during hide() does not pull the panel back up.
    m_panel->setFrame(panelFrame(m_showing));
    const double width = m_panel->bounds().width();
    m_titleLabel->setFrame({0, 0, width, kTitleHeight});
    const double itemWidth = width / kColumns;
    for (std::size_t i = 0; i < m_itemButtons.size(); ++i) {
        // Row-major: item i goes to column i % kColumns and row i / kColumns.
        const auto column = static_cast<double>(i % kColumns);
        const auto row = static_cast<double>(i / kColumns);
        auto& button = m_itemButtons[i];
        button->setFrame(
            {column * itemWidth, kTitleHeight + row * kItemHeight, itemWidth, kItemHeight});
        const auto& parts = button->subviews();
        parts[0]->setFrame({(itemWidth - kIconSize) / 2, kIconTop, kIconSize, kIconSize});
        // The title sits 6 pt below the icon.
        parts[1]->setFrame({0, kIconTop + kIconSize + 6, itemWidth, kItemLabelHeight});
    }
    if (m_cancelButton) {
        m_cancelButton->setFrame(
            {0, m_panel->bounds().height() - kCancelHeight, width, kCancelHeight});
    }
}

void ShareSheet::showInView(const ViewPtr& view) {
    if (!view || m_showing)
        return;
    build();
    // Covers the whole host view, so a tap anywhere outside the panel reaches tap().
    setFrame(view->bounds());
    view->addSubview(self());
    // Set before the layout, so the panel's frame is computed in its shown place.
    m_showing = true;
    layoutSubviews();
    // Starts from the hidden place so the panel is painted rising.
    const Rect shown = m_panel->frame();
    m_panel->setFrame(panelFrame(false));
    setAlpha(0);
    View::animate(kAnimationDuration, [&] {
        m_panel->setFrame(shown);
        setAlpha(1);
    });
}

void ShareSheet::hide() {
    if (!m_showing)
        return;
    // Cleared first, so a second tap does nothing. The completion also checks it, so a
    // showInView() during the slide keeps the sheet attached.
    m_showing = false;
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        kAnimationDuration,
        [&] {
            m_panel->setFrame(panelFrame(false));
            setAlpha(0);
        },
        [weak](bool) {
            auto self = std::static_pointer_cast<ShareSheet>(weak.lock());
            if (self && !self->m_showing)
                self->removeFromSuperview();
        });
}

void ShareSheet::tap(Point local) {
    // A tap on the panel that misses every button is ignored, while a tap on the dim area cancels.
    if (m_panel && m_panel->frame().contains(local))
        return;
    cancel();
}

void ShareSheet::chooseItem(int index) {
    if (!m_showing)
        return;
    // Keeps the sheet alive through the delegate call, even if the listener drops its last
    // reference.
    auto keep = self();
    // Hidden before the callback, so the listener already sees the sheet as not showing.
    hide();
    if (auto listener = delegate.lock())
        listener->onShareButton(index);
}

void ShareSheet::cancel() {
    if (!m_showing)
        return;
    auto keep = self();
    hide();
    if (auto listener = delegate.lock())
        listener->onShareCancel();
}
