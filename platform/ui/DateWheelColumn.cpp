/*
 * Shows one value per label inside a scroll view and converts between scroll offsets and values.
 * setRange builds or trims one tappable label per value and sets their texts. showChosen restyles
 * the labels and rests the offset on the chosen value. layoutSubviews pads kMiddleRow rows above
 * and below, so offset zero puts the first value in the middle row. A tap, a wheel scroll, or a
 * drag or deceleration coming to an end reaches turnTo, which reports the value through onTurn and
 * snaps back to m_chosen, so only a later showChosen moves the column for good.
 */
#include "platform/ui/DateWheelColumn.h"

#include <algorithm>
#include <cmath>

namespace {

// With five visible rows this is 2: two rows above the middle one and two below.
constexpr int kMiddleRow = DateWheelColumn::kVisibleRows / 2;

}  // namespace

DateWheelColumn::DateWheelColumn(std::string suffix) : m_suffix(std::move(suffix)) {
    // Clipping hides the rows scrolled past the five shown, and with bouncing off the offset stays
    // inside the content that layoutSubviews sizes.
    setClipsToBounds(true);
    setBounces(false);
    setAlwaysBounceVertical(false);
    setShowsVerticalScrollIndicator(false);
}

void DateWheelColumn::setRange(int first, int count) {
    // A negative count is taken as zero; an unchanged range returns early, with no relabelling and
    // no relayout.
    count = std::max(count, 0);
    if (first == m_first && count == this->count())
        return;
    m_first = first;
    // Labels are removed from the end, so each label that stays keeps the row index its tap
    // handler captured.
    while (this->count() > count) {
        m_rows.back()->removeFromSuperview();
        m_rows.pop_back();
    }
    while (this->count() < count) {
        auto label = make<Label>();
        label->setTextAlignment(TextAlignment::Center);
        label->setUserInteractionEnabled(true);
        const int row = this->count();
        // The handler holds the column weakly, so a label the column keeps does not keep the
        // column alive. It reads m_first when tapped, so the tap stays right after first changes.
        std::weak_ptr<View> weak = weak_from_this();
        label->addTapHandler([weak, row] {
            if (auto self = std::static_pointer_cast<DateWheelColumn>(weak.lock()))
                self->turnTo(self->m_first + row);
        });
        addSubview(label);
        m_rows.push_back(label);
    }
    // Every row is relabelled, not only new ones, because a new first shifts every value: first
    // 2000 with count 3 gives 2000, 2001 and 2002, each followed by the suffix.
    for (int row = 0; row < count; ++row)
        m_rows[row]->setText(std::to_string(first + row) + m_suffix);
    setNeedsLayout();
}

void DateWheelColumn::showChosen(int value, const std::function<bool(int)>& greyed) {
    m_chosen = value;
    for (int row = 0; row < count(); ++row) {
        const int shown = m_first + row;
        const auto& label = m_rows[row];
        // The chosen value is drawn at 20 points in black and the others at 16 points. Values that
        // greyed accepts are drawn light grey, and a null greyed greys none.
        label->setFont(Font::system(shown == value ? 20 : 16));
        label->setTextColor(shown == value            ? Color::black()
                            : greyed && greyed(shown) ? Color::rgb(210, 210, 210)
                                                      : Color::gray());
    }
    // A value outside the range rests on the nearest end, because offsetOf clamps.
    setContentOffset({0, offsetOf(value)});
}

void DateWheelColumn::layoutSubviews() {
    const double height = rowHeight();
    const double width = bounds().width();
    for (int row = 0; row < count(); ++row)
        m_rows[row]->setFrame({0, (row + kMiddleRow) * height, width, height});
    // Room above the first value and below the last, so that each can rest in the middle.
    setContentSize({width, (count() + 2 * kMiddleRow) * height});
    // After a size change the chosen value lands in the middle again, because offsets scale with
    // the row height.
    setContentOffset({0, offsetOf(m_chosen)});
}

double DateWheelColumn::offsetOf(int value) const {
    // Example: first 1900, value 2024 and row height 40 give 124 * 40 = 4960. A value below first
    // gives 0, one past the last gives the last row's offset, and an empty column gives 0.
    return std::clamp(value - m_first, 0, std::max(count() - 1, 0)) * rowHeight();
}

int DateWheelColumn::valueAtOffset(double y) const {
    const double height = rowHeight();
    // Rounding picks the nearest row: at height 40 an offset of 59 reads row 1 and 61 reads row 2.
    // A zero height, before any layout, reads row 0.
    const int row = height > 0 ? static_cast<int>(std::lround(y / height)) : 0;
    return m_first + std::clamp(row, 0, std::max(count() - 1, 0));
}

void DateWheelColumn::turnTo(int value) {
    // If onTurn leads to showChosen, m_chosen already holds the new value when the snap below
    // runs; otherwise the column returns to the old value.
    if (onTurn)
        onTurn(value);
    // Back to rest on the chosen value, whatever the turn chose.
    setContentOffset({0, offsetOf(m_chosen)});
}

bool DateWheelColumn::scrollBy(double dx, double dy) {
    // Only a scroll the base class accepted turns the column, and each such step chooses the value
    // then in the middle.
    if (!ScrollView::scrollBy(dx, dy))
        return false;
    turnTo(valueAtOffset(contentOffset().y));
    return true;
}

void DateWheelColumn::scrollViewWillEndDragging(ScrollView&, Point, Point& targetOffset) {
    // Rewriting the target makes a released drag decelerate onto a row exactly, so the value read
    // when it stops is the one shown.
    targetOffset.y = offsetOf(valueAtOffset(targetOffset.y));
}

void DateWheelColumn::scrollViewDidEndDecelerating(ScrollView&) {
    turnTo(valueAtOffset(contentOffset().y));
}
