/*
 * Checks the toolbar picker: show builds it with a list, attaches a recording delegate, sets
 * colours, adds it to the key window, shows it and settles the run loop, so it sits in its frame.
 * Taps go to the centre of whichever view shows a given text. Done must hand the selected row's
 * text to the delegate and remove the picker; cancel, and done on an empty list, must remove it
 * and hand on nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/ToolbarPicker.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class DoneRecorder : public ToolbarPickerDelegate {
public:
    // Each text onPickerDone receives, in call order.
    std::vector<std::string> chosen;
    void onPickerDone(ToolbarPicker&, const std::string& text) override { chosen.push_back(text); }
};

class ToolbarPickerTest : public UiTest {
protected:
    ToolbarPickerPtr show(std::vector<std::string> items) {
        auto picker = ToolbarPicker::create({0, 417, 375, 250}, std::move(items));
        picker->delegate = recorder;
        picker->setPickerBackgroundColor(Color::white());
        picker->setTintColor(Color::rgb(0xEA, 0x61, 0x20));
        keyWindow()->addSubview(picker);
        picker->show();
        // Settling lets the slide-in finish, so the frame check sees the final frame.
        RunLoop::main().settle();
        keyWindow()->layoutTree();
        return picker;
    }
    // Taps the centre of the picker's view showing the text.
    void tapText(const ToolbarPickerPtr& picker, const std::string& text) {
        // Depth-first search, the view itself before its subviews, where the first match wins.
        // std::function lets the lambda call itself. A failed ASSERT only returns from this
        // helper.
        std::function<ViewPtr(const ViewPtr&)> find = [&](const ViewPtr& view) -> ViewPtr {
            for (const auto& shown : view->texts()) {
                if (shown == text)
                    return view;
            }
            for (const auto& sub : view->subviews()) {
                if (auto found = find(sub))
                    return found;
            }
            return nullptr;
        };
        auto view = find(picker);
        ASSERT_TRUE(view) << text;
        const Rect frame = view->frameInWindow();
        keyWindow()->tapAt({frame.midX(), frame.midY()});
    }
    std::shared_ptr<DoneRecorder> recorder = std::make_shared<DoneRecorder>();
};

TEST_F(ToolbarPickerTest, DoneHandsOnTheChosenTextAndTakesThePickerAway) {
    auto picker = show({"上单", "打野", "中单"});
    EXPECT_EQ(picker->frame(), (Rect{0, 417, 375, 250})) << "slid up into its frame";
    EXPECT_EQ(picker->selectedRow(), 0);
    tapText(picker, "中单");
    EXPECT_EQ(picker->selectedRow(), 2);
    tapText(picker, "完成");
    EXPECT_EQ(recorder->chosen, std::vector<std::string>{"中单"});
    EXPECT_FALSE(picker->superview());
}

TEST_F(ToolbarPickerTest, CancelAndAnEmptyListHandOnNothing) {
    auto picker = show({"上单"});
    tapText(picker, "取消");
    EXPECT_FALSE(picker->superview());

    auto empty = show({});
    // With no rows, selectedRow is -1, and done still closes the picker without calling the
    // delegate.
    EXPECT_EQ(empty->selectedRow(), -1);
    tapText(empty, "完成");
    EXPECT_FALSE(empty->superview());
    EXPECT_TRUE(recorder->chosen.empty());
}

}  // namespace
