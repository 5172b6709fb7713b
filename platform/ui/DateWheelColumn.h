#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

// One column of a date wheel: every value it can reach, one row each, of which
// five show; the chosen value rests in the middle row. A tap on a row, a drag let
// go or the wheel turns the column to the value that comes to rest in the middle;
// moving it from code (bringing a row into view) chooses nothing.
class DateWheelColumn : public ScrollView, public ScrollViewDelegate {
public:
    static constexpr int kVisibleRows = 5;

    explicit DateWheelColumn(std::string suffix);
    std::string className() const override { return "DateWheelColumn"; }

    // The values first, first + 1, ... (count of them).
    void setRange(int first, int count);
    int first() const { return m_first; }
    int count() const { return static_cast<int>(m_rows.size()); }
    // Rests the column on the value and marks it chosen; the greyed values are
    // shown fainter.
    void showChosen(int value, const std::function<bool(int)>& greyed);
    // Called with the value the user turned the column to.
    std::function<void(int)> onTurn;

    void layoutSubviews() override;
    bool scrollBy(double dx, double dy) override;
    void scrollViewWillEndDragging(ScrollView& view, Point velocity, Point& targetOffset) override;
    void scrollViewDidEndDecelerating(ScrollView& view) override;

private:
    double rowHeight() const { return bounds().height() / kVisibleRows; }
    // The value whose row is in the middle at this offset.
    int valueAtOffset(double y) const;
    double offsetOf(int value) const;
    void turnTo(int value);

    std::string m_suffix;
    int m_first = 0;
    int m_chosen = 0;
    std::vector<std::shared_ptr<Label>> m_rows;
};
