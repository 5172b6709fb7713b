#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "platform/ui/FontMapWarmup.h"
#include "platform/ui/TextLayout.h"

namespace {

// The warm-up runs beside the launch; the first text measured takes its font map.
TEST(FontMapWarmupTest, TheFirstTextMeasuredJoinsTheWarmUp) {
    FontMapWarmup::start();
    const Size size = TextMeasure::boundingSize("俱乐部 Ag", Font::system(15));
    EXPECT_FALSE(FontMapWarmup::isRunning());
    EXPECT_GT(size.width, 40);
    EXPECT_EQ(TextMeasure::boundingSize("俱乐部 Ag", Font::system(15)), size);
    FontMapWarmup::start();  // once a process: the map is handed over already
    EXPECT_FALSE(FontMapWarmup::isRunning());
}

}  // namespace
