#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

using EventLog = std::shared_ptr<std::vector<std::string>>;

// A screen that writes its lifecycle calls to a shared log as "name:call".
class RecordingScreen : public ViewController {
public:
    RecordingScreen(std::string name, EventLog log)
        : m_name(std::move(name)), m_log(std::move(log)) {}
    std::string className() const override { return "RecordingScreen"; }
    const std::string& name() const { return m_name; }

    void viewDidLoad() override { record("didLoad"); }
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        record("willAppear");
    }
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        record("didAppear");
    }
    void viewWillDisappear(bool animated) override {
        ViewController::viewWillDisappear(animated);
        record("willDisappear");
    }
    void viewDidDisappear(bool animated) override {
        ViewController::viewDidDisappear(animated);
        record("didDisappear");
    }

private:
    void record(const std::string& call) { m_log->push_back(m_name + ":" + call); }
    std::string m_name;
    EventLog m_log;
};

// A fresh platform per test: manual clock, default looks and screen size, no app.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformReset::resetAll();
        window = make<Window>(Rect{0, 0, 375, 667});
    }

    void TearDown() override {
        window.reset();
        PlatformReset::resetAll();
    }

    std::shared_ptr<RecordingScreen> screen(const std::string& name) {
        return makeScreen<RecordingScreen>(name, log);
    }

    // The log so far, cleared.
    std::vector<std::string> takeLog() {
        std::vector<std::string> taken = *log;
        log->clear();
        return taken;
    }

    // Shows a root screen in the key window and forgets the calls that took.
    void show(const ViewControllerPtr& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        log->clear();
    }

    // Taps the middle of a view the way a finger would: through the window.
    ViewPtr tapOn(const View& view) {
        window->layoutTree();
        const Rect f = view.frameInWindow();
        return window->tapAt({f.midX(), f.midY()});
    }

    EventLog log = std::make_shared<std::vector<std::string>>();
    WindowPtr window;
};

// Every text shown in a subtree, depth first.
inline void collectTexts(const View& view, std::vector<std::string>& out) {
    if (view.isHidden())
        return;
    for (const auto& text : view.texts())
        out.push_back(text);
    for (const auto& sub : view.subviews())
        collectTexts(*sub, out);
}

inline std::vector<std::string> textsIn(const View& view) {
    std::vector<std::string> out;
    collectTexts(view, out);
    return out;
}

// The first view in a subtree (itself included) that shows exactly this text.
inline ViewPtr findText(const ViewPtr& view, const std::string& text) {
    for (const auto& t : view->texts()) {
        if (t == text)
            return view;
    }
    for (const auto& sub : view->subviews()) {
        if (auto found = findText(sub, text))
            return found;
    }
    return nullptr;
}
