/*
 * Tests AlertView through the UiTest key window. It covers placement as the front-most full-window
 * view, button layout for two buttons versus one or three, the order in which a tap closes the
 * alert and calls the delegate and handler, and how dismiss differs from
 * dismissWithClickedButtonIndex. It also covers blocking touches behind the alert, the
 * action-sheet style, and the visibleAlerts list when there is no window or the window has gone.
 * buttonsOf and buttonTitled find buttons by walking the view tree, and RecordingAlertDelegate
 * writes its calls into the fixture's shared log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Logs each call as "delegate N", adding " shown" if the alert was still showing. The tap test
// expects no " shown", which proves the alert closes before the delegate is told.
class RecordingAlertDelegate : public AlertViewDelegate {
public:
    explicit RecordingAlertDelegate(std::vector<std::string>& log) : m_log(log) {}
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        m_log.push_back("delegate " + std::to_string(index) + (alert.isShowing() ? " shown" : ""));
    }

private:
    std::vector<std::string>& m_log;
};

class AlertViewTest : public UiTest {
protected:
    // Walks depth first, adding each button before the buttons inside it, so the result follows
    // subview order.
    std::vector<std::shared_ptr<Button>> buttonsOf(View& root) {
        std::vector<std::shared_ptr<Button>> found;
        for (const auto& sub : root.subviews()) {
            if (auto button = std::dynamic_pointer_cast<Button>(sub))
                found.push_back(button);
            auto inner = buttonsOf(*sub);
            found.insert(found.end(), inner.begin(), inner.end());
        }
        return found;
    }
    // Returns the first button whose current title matches exactly, or nullptr if none does.
    std::shared_ptr<Button> buttonTitled(View& root, const std::string& title) {
        for (const auto& button : buttonsOf(root)) {
            if (button->currentTitle() == title)
                return button;
        }
        return nullptr;
    }
    Point centreInWindow(const View& view) {
        const Rect r = view.frameInWindow();
        return {r.midX(), r.midY()};
    }
    std::vector<std::string> log;
};

TEST_F(AlertViewTest, ShowCoversTheKeyWindowAsTheFrontMostView) {
    auto window = keyWindow();
    window->addSubview(View::create({0, 0, 375, 667}));
    auto alert = AlertView::create("提示", "请输入正确的手机号码", {"确定"});
    alert->show();

    EXPECT_EQ(window->subviews().back(), alert);
    EXPECT_EQ(alert->frame(), window->bounds());
    EXPECT_TRUE(alert->isShowing());
    EXPECT_GT(alert->backgroundColor().a, 0) << "the screen behind is dimmed";
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<AlertViewPtr>{alert}));
    EXPECT_TRUE(alert->isVisibleOnScreen());
}

TEST_F(AlertViewTest, TwoButtonsShareARowAndMoreAreStacked) {
    keyWindow();
    struct Case {
        std::vector<std::string> buttons;
        bool sameRow;
    };
    const Case cases[] = {
        {{"取消", "去登录"}, true},
        {{"取消", "拍照", "从相册选择照片"}, false},
        {{"确定"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons.size());
        auto alert = AlertView::create("提示", "您的账号还未登录!", c.buttons);
        alert->show();
        const auto buttons = buttonsOf(*alert);
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->currentTitle(), c.buttons[i]) << "in the given order";
            const Rect frame = buttons[i]->frameInWindow();
            EXPECT_NEAR(frame.midX(), c.sameRow ? (i == 0 ? 187.5 - 67.5 : 187.5 + 67.5) : 187.5,
                        1);
            if (i > 0) {
                const Rect previous = buttons[i - 1]->frameInWindow();
                if (c.sameRow) {
                    EXPECT_EQ(frame.y(), previous.y());
                } else {
                    EXPECT_EQ(frame.y(), previous.maxY());
                }
            }
        }
        // Each alert is dismissed so that the next case starts with none showing.
        alert->dismiss();
    }
}

TEST_F(AlertViewTest, AButtonTapClosesTheAlertThenCallsDelegateAndHandler) {
    auto window = keyWindow();
    auto delegate = std::make_shared<RecordingAlertDelegate>(log);
    auto alert = AlertView::create("提示", "放弃创建战队", {"取消", "确定"});
    alert->delegate = delegate;
    alert->handler = [&](int index) { log.push_back("handler " + std::to_string(index)); };
    alert->show();

    // The tap goes through the window's hit testing to the "确定" button at index 1. The log then
    // expects the delegate before the handler.
    window->tapAt(centreInWindow(*buttonTitled(*alert, "确定")));
    EXPECT_EQ(log, (std::vector<std::string>{"delegate 1", "handler 1"}));
    EXPECT_FALSE(alert->isShowing());
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(AlertViewTest, DismissWithAButtonIndexActsAsTheTapAndPlainDismissCallsNoOne) {
    keyWindow();
    auto delegate = std::make_shared<RecordingAlertDelegate>(log);
    auto first = AlertView::create("提示", "登录成功", {"确定"});
    auto second = AlertView::create("提示", "请打开定位服务！", {"确定"});
    for (const auto& alert : {first, second}) {
        alert->delegate = delegate;
        alert->show();
    }
    // visibleAlerts lists alerts in the order they were shown.
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<AlertViewPtr>{first, second}));

    first->dismissWithClickedButtonIndex(0);
    EXPECT_EQ(log, (std::vector<std::string>{"delegate 0"}));
    // A plain dismiss calls neither the delegate nor a handler, so the log keeps its single entry.
    second->dismiss();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(AlertViewTest, TapsBesideTheBoxReachNothingBehind) {
    auto window = keyWindow();
    auto behind = make<Button>(Rect{0, 0, 375, 100});
    int pressed = 0;
    behind->addTarget(ControlEvent::TouchUpInside, [&] { ++pressed; });
    window->addSubview(behind);
    auto alert = AlertView::create("提示", "", {"确定"});
    alert->show();

    // The point (20, 20) lies inside the button behind. The alert covers the whole window, so the
    // tap stops at the alert and the alert stays up.
    window->tapAt({20, 20});
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(alert->isShowing());
}

TEST_F(AlertViewTest, AnActionSheetStacksButtonsAtTheBottomWithCancelApart) {
    auto window = keyWindow();
    auto sheet =
        AlertView::create("", "", {"修改队名", "解散战队", "取消"}, AlertStyle::ActionSheet);
    // The destructive index gives the first button a red title, and the cancel index sets the
    // third apart. That button is expected more than one point below the others, ending between
    // 640 and 667 at the window's bottom.
    sheet->destructiveButtonIndex = 0;
    sheet->cancelButtonIndex = 2;
    sheet->handler = [&](int index) { log.push_back("handler " + std::to_string(index)); };
    sheet->show();
    EXPECT_EQ(sheet->className(), "ActionSheet");

    auto rename = buttonTitled(*sheet, "修改队名");
    auto disband = buttonTitled(*sheet, "解散战队");
    auto cancel = buttonTitled(*sheet, "取消");
    ASSERT_TRUE(rename && disband && cancel);
    EXPECT_EQ(rename->titleColorForState(ControlState::Normal), Color::red());
    EXPECT_EQ(disband->frameInWindow().y(), rename->frameInWindow().maxY());
    EXPECT_GT(cancel->frameInWindow().y(), disband->frameInWindow().maxY() + 1) << "set apart";
    EXPECT_LE(cancel->frameInWindow().maxY(), 667);
    EXPECT_GT(cancel->frameInWindow().maxY(), 640) << "at the bottom";

    window->tapAt(centreInWindow(*cancel));
    EXPECT_EQ(log, (std::vector<std::string>{"handler 2"}));
}

// keyWindow() is not called here, so no key window exists, yet show still marks the alert showing
// and lists it.
TEST_F(AlertViewTest, WithoutAKeyWindowTheAlertIsStillListed) {
    auto alert = AlertView::create("提示", "相机不可用！", {"确定"});
    alert->show();
    EXPECT_TRUE(alert->isShowing());
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1u);
    alert->dismissWithClickedButtonIndex(0);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(AlertViewTest, AnAlertWhoseWindowWentAwayIsNoLongerShown) {
    auto window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto alert = AlertView::create("提示", "您的账号在其他设备登录!!", {"确定"});
    alert->show();
    // The key window is cleared before the last reference is dropped, so the window is destroyed.
    // The alert then reports not showing and leaves the list.
    Application::shared().setKeyWindow(nullptr);
    window.reset();
    EXPECT_FALSE(alert->isShowing());
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

}  // namespace
