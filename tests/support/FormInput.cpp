/*
 * Helpers for tests that drive a RunningApp through its UI. They find fields by placeholder and
 * buttons by title in the top screen's view tree, type, delete, tap and read alerts. A failing
 * ASSERT_TRUE records the failure and returns from the helper, not from the calling test.
 */
#include "tests/support/FormInput.h"

#include <gtest/gtest.h>

#include "platform/ui/Window.h"

namespace {

// Depth-first, each view before its subviews; the first button whose title matches exactly wins.
ButtonPtr findButton(const ViewPtr& view, const std::string& title) {
    if (auto found = std::dynamic_pointer_cast<Button>(view);
        found && found->currentTitle() == title) {
        return found;
    }
    for (const auto& sub : view->subviews()) {
        if (auto found = findButton(sub, title)) {
            return found;
        }
    }
    return nullptr;
}

TextFieldPtr findField(const ViewPtr& view, const std::string& placeholder) {
    if (auto found = std::dynamic_pointer_cast<TextField>(view);
        found && found->placeholder() == placeholder) {
        return found;
    }
    for (const auto& sub : view->subviews()) {
        if (auto found = findField(sub, placeholder)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void typeInto(RunningApp& app, const std::string& placeholder, const std::string& text) {
    ASSERT_TRUE(app.focus(placeholder)) << placeholder << "\n" << app.dump();
    ASSERT_TRUE(app.type(text));
}

void deleteBackward(RunningApp& app, int count) {
    for (int i = 0; i < count; ++i) {
        app.window()->deleteBackward();
    }
    // Pending work runs once, after all the deletions.
    app.runPending();
}

// No layout pass here, unlike buttonOf; null when there is no top screen.
TextFieldPtr fieldOf(const RunningApp& app, const std::string& placeholder) {
    auto screen = app.topScreen();
    return screen ? findField(screen->view(), placeholder) : nullptr;
}

ButtonPtr buttonOf(const RunningApp& app, const std::string& title) {
    app.window()->layoutTree();  // a field's end views join it when it lays out
    auto screen = app.topScreen();
    if (!screen) {
        return nullptr;
    }
    if (auto found = findButton(screen->view(), title)) {
        return found;
    }
    // Custom views of the right bar button items are searched after the screen's own view; left
    // items are not searched.
    for (const auto& item : screen->navigationItem().rightBarButtonItems()) {
        if (item->customView) {
            if (auto found = findButton(item->customView, title)) {
                return found;
            }
        }
    }
    return nullptr;
}

void tapButton(RunningApp& app, const ButtonPtr& button) {
    ASSERT_TRUE(button);
    // Laid out first so the frame is current; the tap lands on the frame's centre.
    app.window()->layoutTree();
    const Rect frame = button->frameInWindow();
    app.tapAt(frame.midX(), frame.midY());
}

std::vector<std::string> alertMessages(const RunningApp& app) {
    std::vector<std::string> messages;
    for (const auto& alert : app.alerts()) {
        // Messages follow the order the app lists its alerts in.
        messages.push_back(alert->message());
    }
    return messages;
}
