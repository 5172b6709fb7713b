#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/TextBlocks.h"
#include "platform/ui/TextLayout.h"
#include "tests/platform/ui/UiTestFixture.h"
#include "tests/support/LongTexts.h"

namespace {

using LongTexts::evenWidth;
using LongTexts::numberedWords;
using LongTexts::paragraphs;

class TextBlocksTest : public UiTest {
protected:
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
    // The pixels of the 300 x 200 window of the stack from `top` down.
    static std::string pixelsFrom(const TextBlocks& blocks, double top) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
        cairo_t* cr = cairo_create(surface);
        blocks.draw(cr, {0, -top});
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const std::string pixels(
            reinterpret_cast<const char*>(cairo_image_surface_get_data(surface)),
            static_cast<std::size_t>(cairo_image_surface_get_stride(surface) * 200));
        cairo_surface_destroy(surface);
        return pixels;
    }
    // Where every line of the text starts, line by line.
    static std::vector<std::size_t> lineStarts(const TextBlocks& blocks, const std::string& text) {
        std::vector<std::size_t> starts;
        for (std::size_t at = 0;;) {
            const auto line = blocks.lineAround(at);
            starts.push_back(line.first);
            if (line.second >= text.size())
                return starts;
            at = line.second;
            // Past the line end, whichever kind it is.
            if (at < text.size() && text[at] == '\r')
                ++at;
            if (at < text.size() && text[at] == '\n')
                ++at;
        }
    }
    // Where a paragraph laid out whole is first cut into blocks.
    static std::size_t firstCut(const std::string& paragraph) {
        const TextLayout whole(paragraph, style());
        for (const std::size_t at : whole.lineStarts()) {
            if (at >= TextBlocks::kMostBlockBytes / 2)
                return at;
        }
        return paragraph.size();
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

// After any edit the lines break where they break in the same text laid out anew,
// however the edit moves the lines of the blocks after it, and the pixels agree.
TEST_F(TextBlocksTest, AnEditBreaksTheLinesAsTheTextLaidOutAnew) {
    struct Edit {
        const char* name;
        std::string text;
        // Where the first key lands; each further key follows the caret, a
        // deletion taking the bytes before it.
        std::size_t at;
        std::size_t removed;
        std::string inserted;
        int keys;
    };
    const std::string tester = numberedWords(4300);
    const std::size_t cut = firstCut(tester);
    const std::string mid = numberedWords(12 * 1024);
    const std::string longest = numberedWords(20 * 1024);
    const std::string cjk = evenWidth(9 * 1024);
    const std::string framed = "标题\n" + numberedWords(6 * 1024) + "\n末尾";
    const std::vector<Edit> edits = {
        {"20 keys near the end of the first block", tester, tester.find("w00216") + 6, 0, "x", 20},
        {"12 backspaces there", tester, tester.find("w00216") + 6, 1, "", 12},
        {"a word typed at the first cut", tester, cut, 0, "a ", 1},
        {"a word typed just before the cut", tester, cut - 1, 0, " wide", 1},
        {"the space before the cut taken out", tester, cut - 1, 1, "", 1},
        {"a line's worth taken out over the cut", tester, cut - 40, 80, "", 1},
        {"a line end typed before the cut", tester, cut - 30, 0, "\n", 1},
        {"typing in the first block of 12 KB", mid, 100, 0, "typed ", 3},
        {"typing in the last block of 12 KB", mid, mid.size() - 300, 0, "y", 5},
        {"a paste in the middle of 20 KB", longest, longest.size() / 2, 0, numberedWords(900), 1},
        {"a cut in the middle of 20 KB", longest, longest.size() / 2, 2500, "", 1},
        {"a CJK character at the start", cjk, 0, 0, "字", 1},
        {"a CJK character out of the middle", cjk, cjk.size() / 2 + 3, 3, "", 2},
        {"typing in a long paragraph between others", framed, framed.size() / 3, 0, "z", 4},
        {"the line end before it taken out", framed, framed.find('\n'), 1, "", 1},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        std::string text = edit.text;
        TextBlocks blocks(text, style());
        std::size_t at = edit.at;
        for (int key = 0; key < edit.keys; ++key) {
            SCOPED_TRACE(key);
            text.replace(at, edit.removed, edit.inserted);
            blocks.replace(text, at, edit.removed, edit.inserted.size());
            blocks.finishPending(text);
            at = edit.removed > 0 ? at - edit.removed : at + edit.inserted.size();

            const TextBlocks anew(text, style());
            const std::vector<std::size_t> starts = lineStarts(blocks, text);
            const std::vector<std::size_t> fresh = lineStarts(anew, text);
            EXPECT_EQ(starts, fresh);
            EXPECT_EQ(blocks.size(), anew.size());
            // Once off, the next keys say no more.
            if (starts != fresh)
                break;
            const double top = std::max(0.0, blocks.caretAt(at).y() - 100);
            EXPECT_TRUE(pixelsFrom(blocks, top) == pixelsFrom(anew, top));
        }
    }
}

// A key in a paragraph whose later lines all move lays out a bounded part of it at
// once, whatever its length; the rest follows in slices of about that size, the
// pending blocks showing their old wrapping meanwhile. Further keys, before or after
// where the work stands, join it; done, the lines are those of the text laid out anew.
TEST_F(TextBlocksTest, AKeyInALongParagraphLaysOutTheRestInSlices) {
    struct Case {
        const char* name;
        std::size_t size;
        // Where the second key lands, in the text as the first key left it.
        std::size_t second;
        // Whole lines the second key pastes there, which the lines after it meet at
        // once; none: it types a character.
        std::size_t lines = 0;
    };
    // Each byte carried is laid out a few times (a look, the blocks made, the edited block).
    const std::size_t most = 4 * (TextBlocks::kCarryBytes + TextBlocks::kMostBlockBytes);
    const std::vector<Case> cases = {
        {"64 KB, the second key before the pending work", 64 * 1024, 30},
        {"128 KB, the second key before the pending work", 128 * 1024, 30},
        {"64 KB, the second key inside the pending work", 64 * 1024, 40 * 1023},
        {"128 KB, the second key inside the pending work", 128 * 1024, 100 * 1023},
        {"64 KB, whole lines pasted before the pending work", 64 * 1024, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = evenWidth(c.size);
        TextBlocks blocks(text, style());
        const auto key = [&](std::size_t at, const std::string& inserted) {
            text.insert(at, inserted);
            const std::size_t before = TextLayout::bytesLaidOut();
            blocks.replace(text, at, 0, inserted.size());
            EXPECT_LE(TextLayout::bytesLaidOut() - before, most);
        };
        key(21, "字");
        EXPECT_TRUE(blocks.hasPending());
        // The same characters show meanwhile, to the end.
        EXPECT_EQ(blocks.lineAround(text.size()).second, text.size());
        ASSERT_TRUE(blocks.continuePending(text));
        key(c.second,
            c.lines ? text.substr(0, blocks.lineAround(0).second * c.lines) : std::string("字"));
        int slices = 0;
        for (;;) {
            const std::size_t before = TextLayout::bytesLaidOut();
            const bool more = blocks.continuePending(text);
            EXPECT_LE(TextLayout::bytesLaidOut() - before, most);
            ++slices;
            if (!more)
                break;
        }
        EXPECT_GT(slices, 1);
        EXPECT_FALSE(blocks.hasPending());
        const TextBlocks anew(text, style());
        EXPECT_EQ(lineStarts(blocks, text), lineStarts(anew, text));
        EXPECT_EQ(blocks.size(), anew.size());
        const double top = blocks.size().height - 200;
        EXPECT_TRUE(pixelsFrom(blocks, top) == pixelsFrom(anew, top));
    }
}

// "\r\n" and a lone "\r" end a line as "\n" does: a text with them is as tall as the
// same text with "\n" and paints the same pixels, also when an edit makes or parts a
// "\r\n" at the end of a block, and then its lines are those of the text laid out anew.
TEST_F(TextBlocksTest, EveryKindOfLineEndBreaksTheLinesAsANewline) {
    struct Case {
        const char* name;
        std::string text;
        // An edit of it, none when `at` is none.
        std::size_t at;
        std::size_t removed;
        std::string inserted;
    };
    // Lines of words, each ending with the line end, longer together than a block.
    const auto linesEndingWith = [](const std::string& end) {
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += numberedWords(90) + end;
        return text + "末行";
    };
    const std::string withCr = linesEndingWith("\r");
    const std::string withLf = linesEndingWith("\n");
    const std::size_t afterCr = withCr.find('\r', withCr.size() / 2) + 1;
    const std::size_t beforeLf = withLf.find('\n', withLf.size() / 2);
    const std::size_t none = std::string::npos;
    const std::vector<Case> cases = {
        {"CRLF", "战队口号\r\n第二行\r\n第三行", none, 0, ""},
        {"CRLF at the end and an empty line", "战队口号\r\n\r\n第三行\r\n", none, 0, ""},
        {"lone CR", "战队口号\r第二行\r\r第四行\r", none, 0, ""},
        {"CRLF lines longer together than a block", linesEndingWith("\r\n"), none, 0, ""},
        {"lone CR lines longer together than a block", withCr, none, 0, ""},
        {"a line end typed after a lone CR", withCr, afterCr, 0, "\n"},
        {"a CR typed before a line end", withLf, beforeLf, 0, "\r"},
        {"what stood between a CR and a line end taken out", "战队\r口号\n第二行", 7, 6, ""},
        {"CRLF lines pasted into a line", "战队口号第二行", 6, 0, "甲\r\n乙\r\n丙"},
    };
    const auto asNewlines = [](std::string text) {
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at, 1);
        std::replace(text.begin(), text.end(), '\r', '\n');
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        TextBlocks blocks(text, style());
        if (c.at != none) {
            text.replace(c.at, c.removed, c.inserted);
            blocks.replace(text, c.at, c.removed, c.inserted.size());
            blocks.finishPending(text);
            const TextBlocks anew(text, style());
            EXPECT_EQ(lineStarts(blocks, text), lineStarts(anew, text));
        }
        const TextBlocks newlines(asNewlines(text), style());
        EXPECT_EQ(blocks.size(), newlines.size());
        EXPECT_TRUE(pixelsFrom(blocks, 0) == pixelsFrom(newlines, 0));
        const double bottom = std::max(0.0, newlines.size().height - 200);
        EXPECT_TRUE(pixelsFrom(blocks, bottom) == pixelsFrom(newlines, bottom));
    }
}

// Up and down in a paragraph laid out in blocks go one line, from any line, across
// the ends of its blocks too, where one layout of the paragraph goes.
TEST_F(TextBlocksTest, UpAndDownGoOneLineAcrossTheBlocksOfAParagraph) {
    const std::string text = numberedWords(12 * 1024);
    const TextBlocks blocks(text, style());
    const TextLayout whole(text, style());
    const std::vector<std::size_t> starts = whole.lineStarts();
    ASSERT_GT(starts.size(), 100u);
    for (std::size_t line = 0; line < starts.size(); ++line) {
        const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
        // Its start, a place in it and its end.
        for (const std::size_t at : {starts[line], (starts[line] + end) / 2, end - 1}) {
            SCOPED_TRACE(at);
            EXPECT_EQ(blocks.indexOnNextLine(at, 1), whole.indexOnNextLine(at, 1));
            EXPECT_EQ(blocks.indexOnNextLine(at, -1), whole.indexOnNextLine(at, -1));
        }
    }
}

// The rectangles of a range of the text are those one layout of it gives: the
// range's lines, from its start to its end, wherever its ends are.
TEST_F(TextBlocksTest, ARangeCoversItsLinesAsOneLayoutDoes) {
    const std::string text = "战队口号：永不言弃\n第二段 with some latin words\n\n" +
                             numberedWords(9 * 1024) + "\n末段 short\n";
    const TextBlocks blocks(text, style());
    const TextLayout whole(text, style());
    const std::size_t third = text.find("start");
    const std::size_t last = text.find("末段");
    const struct {
        const char* name;
        std::size_t start;
        std::size_t end;
    } ranges[] = {
        {"into the middle of a later paragraph", 3, text.find("some")},
        {"up to the start of a later paragraph", 0, text.find("第二段")},
        {"up to the line end of a later paragraph", 6, text.find("\n\n")},
        {"over the empty paragraph into the long one", text.find("latin"), third + 20},
        {"across the blocks of the long paragraph", third + 100, third + 6 * 1024 + 7},
        {"from a later block of it into the next paragraph", third + 5000, last + 4},
        {"inside one line", text.find("some"), text.find("latin")},
    };
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.name);
        const std::vector<Rect> rects = blocks.rangeRects(range.start, range.end);
        const std::vector<Rect> expected = whole.rangeRects(range.start, range.end);
        ASSERT_EQ(rects.size(), expected.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(rects[i].x(), expected[i].x(), 0.01);
            EXPECT_NEAR(rects[i].y(), expected[i].y(), 0.01);
            // The last line of a block cut from a long paragraph keeps its trailing
            // space, which a wrapped line of one layout leaves out.
            EXPECT_NEAR(rects[i].width(), expected[i].width(), 4);
            EXPECT_NEAR(rects[i].height(), expected[i].height(), 0.01);
        }
    }
}

}  // namespace
