#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

// Views on the manual clock, with a key window of the default screen size on demand.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformReset::resetAll(); }
    void TearDown() override { PlatformReset::resetAll(); }
    std::shared_ptr<Window> keyWindow() {
        if (!m_window) {
            m_window = make<Window>(Rect{0, 0, 375, 667});
            m_window->makeKeyAndVisible();
        }
        return m_window;
    }
    double now() const { return RunLoop::main().now(); }

private:
    std::shared_ptr<Window> m_window;
};
