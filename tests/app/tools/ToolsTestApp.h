#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"

// The smallest running app the toolbox needs: a fresh home folder, the manual
// clock, a delegate whose window is the key window.
class ToolsTestDelegate : public ApplicationDelegate {
public:
    bool application_didFinishLaunchingWithOptions(const Value& options) override;
    std::shared_ptr<Window> window() const override { return m_window; }

private:
    std::shared_ptr<Window> m_window;
};

class ToolsTestApp : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Relaunches on a screen of that height (toasts depend on it).
    void relaunchWithScreenHeight(double height);
    std::shared_ptr<Window> window() const;
    // Text toasts and spinners now on the window, oldest first.
    std::vector<ProgressHudPtr> windowHuds() const;
    std::vector<std::string> toastTexts() const;

    // The member record as a fresh sign-in leaves it.
    static std::vector<std::pair<std::string, Value>> signedInRecord();

    std::string m_home;
};
