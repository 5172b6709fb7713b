#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Painter.h"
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
    // The light tint behind selected text, over white.
    static bool isSelectionHighlight(std::uint32_t rgb) {
        const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF);
        return (rgb & 0xFF) == 0xFF && r > 150 && r < 230 && g > r;
    }
    // The pixels of the painted view (one a point) inside the area whose colour
    // (0xRRGGBB) passes the test.
    static int paintedPixels(View& root, const Rect& area,
                             const std::function<bool(std::uint32_t rgb)>& counts) {
        cairo_surface_t* surface = Painter::paint(root, 1);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        int count = 0;
        for (int y = std::max(0, static_cast<int>(area.minY())); y < area.maxY() && y < height;
             ++y) {
            for (int x = std::max(0, static_cast<int>(area.minX())); x < area.maxX() && x < width;
                 ++x) {
                const auto argb =
                    *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
                count += counts(argb & 0xFFFFFF);
            }
        }
        cairo_surface_destroy(surface);
        return count;
    }

private:
    std::shared_ptr<Window> m_window;
};
