/*
 * Checks that colour emoji keep their own colours inside black text in Label, Button, TextField
 * and TextView. Each case builds one kind of view with a 30-point font and black text, places it
 * on a white 300×60 root and lays it out. It then counts pixels that coloured accepts with
 * paintedPixels. Text without emoji must give none; text with emoji must give more than 100.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// A pixel far from grey: black text on white never paints one.
bool coloured(std::uint32_t rgb) {
    // Channels come from the low 24 bits: red from bits 16–23, green from 8–15, blue from 0–7.
    const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    // A pixel counts when its channels spread by more than 50. So (255,0,0) with spread 255
    // counts, and (200,170,160) with spread 40 does not.
    return std::max({r, g, b}) - std::min({r, g, b}) > 50;
}

class ColourEmojiTest : public UiTest {};

// Emoji in black text show in their own colours, in every view that shows text:
// labels (names, chat texts), button titles, fields and text views.
TEST_F(ColourEmojiTest, EmojiAreDrawnInColourWhereverTextIs) {
    const Font font = Font::system(30);
    struct Case {
        const char* view;
        // Builds and fills one kind of view from the text, so the same check runs for every view
        // that shows text.
        std::function<std::shared_ptr<View>(const std::string&)> make;
    };
    const Case cases[] = {
        {"label",
         [&](const std::string& text) {
             auto label = make<Label>();
             label->setFont(font);
             label->setTextColor(Color::black());
             label->setText(text);
             return label;
         }},
        {"button",
         [&](const std::string& text) {
             auto button = make<Button>();
             button->setTitleFont(font);
             button->setTitleColor(Color::black());
             button->setTitle(text);
             return button;
         }},
        {"field",
         [&](const std::string& text) {
             auto field = make<TextField>();
             field->setFont(font);
             field->setTextColor(Color::black());
             field->setText(text);
             return field;
         }},
        {"text view",
         [&](const std::string& text) {
             auto view = make<TextView>();
             view->setFont(font);
             view->setTextColor(Color::black());
             view->setText(text);
             return view;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        // Each literal becomes a std::string, so the == test compares contents, not pointers.
        for (const std::string text : {"好😀", "👍🏽ok", "❤️", "中文 ok"}) {
            SCOPED_TRACE(text);
            // A fresh root for each text, so nothing from the previous case stays drawn.
            auto root = View::create({0, 0, 300, 60});
            root->setBackgroundColor(Color::white());
            auto shown = c.make(text);
            shown->setFrame({0, 0, 300, 60});
            root->addSubview(shown);
            root->layoutIfNeeded();
            const int pixels = paintedPixels(*root, root->bounds(), coloured);
            // The text without emoji is the control: black on white must give no coloured pixel.
            if (text == "中文 ok")
                EXPECT_EQ(pixels, 0) << "black text stays black";
            else
                EXPECT_GT(pixels, 100) << "the emoji shows in colour";
        }
    }
}

}  // namespace
