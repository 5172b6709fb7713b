#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/TextBlocks.h"
#include "platform/ui/TextLayout.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class TextBlocksTest : public UiTest {
protected:
    static std::string paragraphs(std::size_t size) {
        std::string text;
        for (int i = 1; text.size() < size; ++i)
            text += "第" + std::to_string(i) + "条：比赛视频加载慢，wifi 下也要等 10 秒。\n";
        return text;
    }
    static TextStyle style() {
        TextStyle style;
        style.font = Font::system(15);
        style.width = 300;
        return style;
    }
    // Paints the blocks into a 300 x 200 window of the stack from `top` down; the
    // dark pixels painted.
    static int paintFrom(const TextBlocks& blocks, double top) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
        cairo_t* cr = cairo_create(surface);
        blocks.draw(cr, {0, -top});
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        int ink = 0;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int i = 0; i < cairo_image_surface_get_stride(surface) * 200; i += 4)
            ink += data[i + 3] > 128;
        cairo_surface_destroy(surface);
        return ink;
    }
};

// A text of any length keeps the layouts of the blocks used last, within a budget of
// their text; the others keep their heights and are laid out again when shown, the
// same as before.
TEST_F(TextBlocksTest, ALongTextKeepsLayoutsWithinABudget) {
    const std::string text = paragraphs(4 * TextBlocks::kKeptBytes);
    TextBlocks blocks(text, style());
    EXPECT_LE(blocks.keptBytes(), TextBlocks::kKeptBytes);
    EXPECT_GT(blocks.keptBytes(), TextBlocks::kKeptBytes / 2);
    const Rect start = blocks.caretAt(3);
    EXPECT_GT(paintFrom(blocks, blocks.size().height - 200), 500);
    EXPECT_LE(blocks.keptBytes(), TextBlocks::kKeptBytes);
    std::string edited = text;
    edited.insert(text.size() - 10, "字");
    blocks.replace(edited, text.size() - 10, 0, 3);
    EXPECT_LE(blocks.keptBytes(), TextBlocks::kKeptBytes);

    // Back at the start, laid out again: where it was, as a text laid out anew has it.
    const TextBlocks fresh(edited, style());
    EXPECT_EQ(paintFrom(blocks, 0), paintFrom(fresh, 0));
    EXPECT_EQ(blocks.caretAt(3), start);
    EXPECT_LE(blocks.keptBytes(), TextBlocks::kKeptBytes);
    EXPECT_EQ(blocks.size(), fresh.size());
    EXPECT_EQ(blocks.caretAt(edited.size()), fresh.caretAt(edited.size()));
    EXPECT_EQ(paintFrom(blocks, fresh.size().height - 200),
              paintFrom(fresh, fresh.size().height - 200));
}

}  // namespace
