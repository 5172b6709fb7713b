/*
 * Shows an alert or action sheet as a dimmed view covering the key window. Its rounded box of
 * labels and buttons, plus a separate box for a sheet's cancel button, is built once on the first
 * show. A process-wide list holds a strong reference to each shown alert. That list keeps the
 * alert alive while it is up, and isShowing and visibleAlerts read it. A button tap reaches
 * clicked through a weak pointer; clicked dismisses the alert first, then calls the delegate and
 * then the handler. Every frame is recomputed from the alert's bounds on each layout pass.
 */
#include "platform/ui/AlertView.h"

#include <cairo.h>

#include <algorithm>

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kAlertWidth = 270;
constexpr double kAlertPadding = 16;
constexpr double kAlertButtonHeight = 44;
constexpr double kSheetMargin = 10;
constexpr double kSheetButtonHeight = 57;
constexpr double kSheetGap = 8;
const Color kDim = Color::black().withAlpha(0.4);
const Color kBoxColor = Color::white(0.97);
const Color kLineColor = Color::rgb(219, 219, 223);
const Color kSheetTextGrey = Color::rgb(143, 142, 148);

// A rounded panel that draws hairlines between its rows of buttons.
class AlertBox : public View {
public:
    using View::View;
    std::string className() const override { return "AlertBox"; }
    // Hairline rectangles in the box's coordinates, rebuilt by layoutAlert and layoutSheet on each
    // pass and filled together in one path.
    std::vector<Rect> lines;
    void drawContent(cairo_t* cr) override {
        cairo_set_source_rgb(cr, kLineColor.r, kLineColor.g, kLineColor.b);
        for (const Rect& r : lines)
            cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        cairo_fill(cr);
    }
};

// Allocated once and never freed, so the list outlives static destruction. Its strong references
// keep an alert alive between show and dismiss.
std::vector<AlertViewPtr>& showing() {
    static auto* alerts = new std::vector<AlertViewPtr>;
    return *alerts;
}

// Before the app ends, while their window is still there.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::DismissAlerts,
                                  [] { AlertView::dismissAllSilently(); }};

// Panels clip to their rounded corners, so buttons placed flush with a box's edges stay inside
// them.
std::shared_ptr<AlertBox> makeBox() {
    auto box = make<AlertBox>();
    box->setBackgroundColor(kBoxColor);
    box->setCornerRadius(12);
    box->setClipsToBounds(true);
    return box;
}

// An empty label measures zero, so a missing title or message takes no height and adds no gap in
// either layout.
double labelHeight(Label& label, double width) {
    if (label.text().empty())
        return 0;
    return label.sizeThatFits({width, 0}).height;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::vector<std::string> buttons,
                     AlertStyle style)
    : View(Rect{}),
      m_title(std::move(title)),
      m_message(std::move(message)),
      m_buttons(std::move(buttons)),
      m_style(style) {
    // The alert view itself is the dim layer over the whole window; the boxes carry the content.
    setBackgroundColor(kDim);
}

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
                                             std::vector<std::string> buttons, AlertStyle style) {
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(buttons),
                                       style);
}

void AlertView::setMessage(const std::string& message) {
    // Unchanged text skips relayout. Before build there is no label yet, and build reads m_message
    // then.
    if (message == m_message)
        return;
    m_message = message;
    if (m_messageLabel)
        m_messageLabel->setText(message);
    setNeedsLayout();
    setNeedsDisplay();
}

void AlertView::build() {
    // Runs once, so later shows reuse the same subviews. Indexes or titles changed after the first
    // show are not applied again.
    if (m_built)
        return;
    m_built = true;
    const bool sheet = m_style == AlertStyle::ActionSheet;
    m_box = makeBox();
    addSubview(m_box);
    // A sheet gets the separate cancel panel only when cancelButtonIndex names one of its buttons.
    // An alert keeps its cancel button in the main box.
    if (sheet && cancelButtonIndex >= 0 && cancelButtonIndex < static_cast<int>(m_buttons.size())) {
        m_cancelBox = makeBox();
        addSubview(m_cancelBox);
    }
    m_titleLabel = make<Label>();
    m_titleLabel->setText(m_title);
    m_titleLabel->setFont(sheet ? Font::boldSystem(13) : Font::boldSystem(17));
    m_messageLabel = make<Label>();
    m_messageLabel->setText(m_message);
    m_messageLabel->setFont(Font::system(13));
    for (const auto& label : {m_titleLabel, m_messageLabel}) {
        label->setNumberOfLines(0);
        label->setTextAlignment(TextAlignment::Center);
        if (sheet)
            label->setTextColor(kSheetTextGrey);
        m_box->addSubview(label);
    }
    // Buttons capture a weak pointer. The alert owns them through its subviews, so a strong
    // pointer would form a cycle and keep a dismissed alert alive.
    std::weak_ptr<View> weak = weak_from_this();
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        auto button = make<Button>(Rect{}, ButtonType::System);
        button->setTitle(m_buttons[i]);
        const bool cancel = index == cancelButtonIndex;
        button->setTitleFont(sheet ? (cancel ? Font::boldSystem(20) : Font::system(20))
                                   : (cancel ? Font::boldSystem(17) : Font::system(17)));
        if (index == destructiveButtonIndex)
            button->setTitleColor(Color::red());
        button->addTarget(ControlEvent::TouchUpInside, [weak, index] {
            if (auto alert = std::static_pointer_cast<AlertView>(weak.lock())) {
                alert->clicked(index);
            }
        });
        (cancel && m_cancelBox ? m_cancelBox : m_box)->addSubview(button);
        // Buttons are kept in index order whichever box holds them, so layout and taps agree on
        // numbering.
        m_buttonViews.push_back(button);
    }
}

void AlertView::show() {
    if (isShowing())
        return;
    auto me = std::static_pointer_cast<AlertView>(self());
    build();
    // From here the list owns the alert until dismiss or dismissAllSilently removes it.
    showing().push_back(me);
    m_shownInWindow = false;
    // With no key window the alert covers the screen's size but sits in no superview.
    // m_shownInWindow stays false, so isShowing still counts it.
    if (Window* w = Window::keyWindow()) {
        setFrame(w->bounds());
        w->addSubview(me);
        m_shownInWindow = true;
    } else {
        setFrame({{0, 0}, Window::screenSize()});
    }
    // Laid out at once, so its subviews have frames as soon as show returns.
    setNeedsLayout();
    layoutIfNeeded();
}

bool AlertView::isShowing() const {
    const auto& alerts = showing();
    const bool listed = std::any_of(alerts.begin(), alerts.end(),
                                    [this](const AlertViewPtr& a) { return a.get() == this; });
    // An alert whose window let it go (the window closed) is no longer shown.
    return listed && (!m_shownInWindow || superview());
}

void AlertView::dismiss() {
    // Holds the alert across the erase: the list's reference may be the last one, and the method
    // still touches members afterward.
    auto keep = weak_from_this().lock();
    std::erase_if(showing(), [this](const AlertViewPtr& a) { return a.get() == this; });
    removeFromSuperview();
    m_shownInWindow = false;
}

void AlertView::dismissWithClickedButtonIndex(int index) {
    clicked(index);
}

void AlertView::clicked(int index) {
    // Kept alive for the callbacks, which run after dismiss dropped the list's reference. The
    // alert is already closed when the delegate and then the handler run.
    auto keep = weak_from_this().lock();
    dismiss();
    if (auto observer = delegate.lock())
        observer->alertViewClickedButtonAtIndex(*this, index);
    if (handler)
        handler(index);
}

std::vector<std::string> AlertView::texts() const {
    return {};
}

void AlertView::tap(Point local) {
    (void)local;
}

void AlertView::touchBegan(Point local) {
    (void)local;
}

std::vector<AlertViewPtr> AlertView::visibleAlerts() {
    std::vector<AlertViewPtr> alerts;
    // Listed alerts whose window let them go are left out, though they stay listed until
    // dismissed.
    for (const auto& alert : showing()) {
        if (alert->isShowing())
            alerts.push_back(alert);
    }
    return alerts;
}

void AlertView::dismissAllSilently() {
    // The list is emptied before any alert leaves its window, and clear() makes the moved-from
    // vector certainly empty. No delegate or handler is called.
    auto alerts = std::move(showing());
    showing().clear();
    for (const auto& alert : alerts) {
        alert->removeFromSuperview();
        alert->m_shownInWindow = false;
    }
}

void AlertView::layoutSubviews() {
    if (!m_built)
        return;
    // Follows the superview's bounds, so a resized window stays covered. Without a superview the
    // alert keeps the frame show gave it.
    if (superview()) {
        const Rect cover = superview()->bounds();
        if (frame() != cover)
            setFrame(cover);
    }
    if (m_style == AlertStyle::Alert) {
        layoutAlert();
    } else {
        layoutSheet();
    }
}

void AlertView::layoutAlert() {
    auto& box = static_cast<AlertBox&>(*m_box);
    // For example, 270 wide less 16 on each side leaves 238 for text, and y starts at 20.
    const double textWidth = kAlertWidth - 2 * kAlertPadding;
    double y = kAlertPadding + 4;
    const double titleHeight = labelHeight(*m_titleLabel, textWidth);
    m_titleLabel->setFrame({kAlertPadding, y, textWidth, titleHeight});
    y += titleHeight;
    const double messageHeight = labelHeight(*m_messageLabel, textWidth);
    // With a title 20 high and no message, y is 40 after the title and 60 after the 20 below it.
    // Two buttons then make the box 104 high.
    if (titleHeight > 0 && messageHeight > 0)
        y += 4;
    m_messageLabel->setFrame({kAlertPadding, y, textWidth, messageHeight});
    y += messageHeight + kAlertPadding + 4;

    box.lines.clear();
    const std::size_t count = m_buttonViews.size();
    // Exactly two buttons share one row split at 135 by a vertical hairline. Any other count
    // stacks full-width rows, each under its own hairline.
    if (count == 2) {
        const double half = kAlertWidth / 2;
        box.lines.push_back({0, y, kAlertWidth, 0.5});
        box.lines.push_back({half, y, 0.5, kAlertButtonHeight});
        m_buttonViews[0]->setFrame({0, y, half, kAlertButtonHeight});
        m_buttonViews[1]->setFrame({half, y, half, kAlertButtonHeight});
        y += kAlertButtonHeight;
    } else {
        for (const auto& button : m_buttonViews) {
            box.lines.push_back({0, y, kAlertWidth, 0.5});
            button->setFrame({0, y, kAlertWidth, kAlertButtonHeight});
            y += kAlertButtonHeight;
        }
    }
    const Rect area = bounds();
    box.setFrame({area.midX() - kAlertWidth / 2, area.midY() - y / 2, kAlertWidth, y});
    box.setNeedsDisplay();
}

void AlertView::layoutSheet() {
    auto& box = static_cast<AlertBox&>(*m_box);
    const Rect area = bounds();
    // A sheet spans the width less 10 on each side, for example 300 of 320.
    const double width = area.width() - 2 * kSheetMargin;
    const double textWidth = width - 2 * kAlertPadding;
    double y = 0;
    const double titleHeight = labelHeight(*m_titleLabel, textWidth);
    const double messageHeight = labelHeight(*m_messageLabel, textWidth);
    // Text, when there is any, is padded 14 above and below. Without text the first button starts
    // at 0.
    if (titleHeight + messageHeight > 0) {
        y = 14;
        m_titleLabel->setFrame({kAlertPadding, y, textWidth, titleHeight});
        y += titleHeight + (titleHeight > 0 && messageHeight > 0 ? 4 : 0);
        m_messageLabel->setFrame({kAlertPadding, y, textWidth, messageHeight});
        y += messageHeight + 14;
    }
    box.lines.clear();
    std::shared_ptr<Button> cancel;
    for (std::size_t i = 0; i < m_buttonViews.size(); ++i) {
        const auto& button = m_buttonViews[i];
        // The cancel button in its own panel is placed below, not in this column.
        if (m_cancelBox && static_cast<int>(i) == cancelButtonIndex) {
            cancel = button;
            continue;
        }
        // No hairline above the top row when no text precedes it.
        if (y > 0)
            box.lines.push_back({0, y, width, 0.5});
        button->setFrame({0, y, width, kSheetButtonHeight});
        y += kSheetButtonHeight;
    }
    // Panels stack up from 10 above the bottom. On a view 568 high the cancel panel starts at 501,
    // and the main box ends at 493, 8 above it.
    double bottom = area.maxY() - kSheetMargin;
    if (cancel) {
        m_cancelBox->setFrame(
            {kSheetMargin, bottom - kSheetButtonHeight, width, kSheetButtonHeight});
        cancel->setFrame({0, 0, width, kSheetButtonHeight});
        bottom -= kSheetButtonHeight + kSheetGap;
    }
    box.setFrame({kSheetMargin, bottom - y, width, y});
    // A sheet with only a cancel button and no text has an empty main box, which is hidden.
    box.setHidden(y <= 0);
    box.setNeedsDisplay();
}
