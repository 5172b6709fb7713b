#pragma once

#include <functional>
#include <memory>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// How far down a kit screen's content starts: below the navigation bar when the
// screen's view lies under a translucent one. Read from the bar, not from the
// view's frame, which the stack sets only after the screen's first appearance.
inline double imContentTop(ViewController& screen) {
    NavigationController* stack = screen.navigationController();
    if (!stack || stack->isNavigationBarHidden() || !stack->navigationBar()->isTranslucent()) {
        return 0;
    }
    return NavigationBar::height;
}

// A kit screen's root view: the screen lays its views out again whenever the
// view is resized (the stack sizes it to the room below its bar and tab bar).
class ImScreenRootView : public View {
public:
    using View::View;
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout) {
            onLayout();
        }
    }
};

// Gives the screen a root view that calls its viewWillLayoutSubviews on every
// layout pass.
inline std::shared_ptr<ImScreenRootView> installImScreenRootView(ViewController& screen) {
    auto root = make<ImScreenRootView>(Rect{Point{}, Window::screenSize()});
    root->setBackgroundColor(Color::white());
    std::weak_ptr<ViewController> weak = screen.shared_from_this();
    root->onLayout = [weak] {
        if (auto owner = weak.lock()) {
            owner->viewWillLayoutSubviews();
        }
    };
    screen.setView(root);
    return root;
}
