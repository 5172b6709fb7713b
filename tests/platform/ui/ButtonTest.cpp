/*
 * Tests Button's per-state titles, colours and images, its tap events, and how it places image and
 * title. A state with no value of its own uses the Normal value. state() follows from the enabled,
 * selected and highlighted flags, which setState sets together. solidImage wraps a new cairo
 * surface in a named Image, and its scale turns pixels into points.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class ButtonTest : public UiTest {};

// The surface goes into the Image and is not destroyed here. The layout test shows the point size
// is pixels over scale, so 40 pixels at scale 2 is 20 points.
ImagePtr solidImage(int width, int height, const std::string& name, double scale = 1) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    return std::make_shared<Image>(surface, scale, name);
}

// All three flags are set each time, so a flag from the previous case can't carry over. Selected
// and Highlighted cases stay enabled.
void setState(Button& button, ControlState state) {
    button.setEnabled(state != ControlState::Disabled);
    button.setSelected(state == ControlState::Selected);
    button.setHighlighted(state == ControlState::Highlighted);
}

TEST_F(ButtonTest, EveryStateFallsBackToNormal) {
    auto button = make<Button>(Rect{0, 0, 100, 40});
    auto star = solidImage(10, 10, "club_star");
    auto filled = solidImage(10, 10, "club_star2");
    button->setTitle("关注");
    button->setTitleColor(Color::hex(0xEA6120));
    button->setImage(star);
    button->setTitle("已关注", ControlState::Selected);
    button->setTitleColor(Color::hex(0x666666), ControlState::Selected);
    button->setImage(filled, ControlState::Selected);

    struct Case {
        ControlState state;
        const char* title;
        Color color;
        ImagePtr image;
    };
    // Only Selected has its own values. Highlighted and Disabled have none and must fall back to
    // the Normal title, colour and image.
    const Case cases[] = {
        {ControlState::Normal, "关注", Color::hex(0xEA6120), star},
        {ControlState::Highlighted, "关注", Color::hex(0xEA6120), star},
        {ControlState::Selected, "已关注", Color::hex(0x666666), filled},
        {ControlState::Disabled, "关注", Color::hex(0xEA6120), star},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        setState(*button, c.state);
        EXPECT_EQ(button->state(), c.state);
        EXPECT_EQ(button->currentTitle(), c.title);
        // Colour is asked for by state rather than read as the current colour, so this checks the
        // fallback lookup itself.
        EXPECT_EQ(button->titleColorForState(c.state), c.color);
        EXPECT_EQ(button->currentImage(), c.image);
    }
}

// With no colour set, a Custom button's Normal title is white and a System button's Selected title
// is the system blue.
TEST_F(ButtonTest, DefaultTitleColourDependsOnTheKind) {
    EXPECT_EQ(Button(Rect{}, ButtonType::Custom).titleColorForState(ControlState::Normal),
              Color::white());
    EXPECT_EQ(Button::create(ButtonType::System)->titleColorForState(ControlState::Selected),
              Color::systemBlue());
}

// texts() gives the title if there is one, else the image's name, else nothing.
TEST_F(ButtonTest, TextsShowTheTitleElseTheImageName) {
    auto button = make<Button>(Rect{0, 0, 44, 44});
    EXPECT_TRUE(button->texts().empty());
    button->setImage(solidImage(4, 4, "chat@2x"));
    EXPECT_EQ(button->texts(), (std::vector<std::string>{"chat@2x"}));
    button->setTitle("消息");
    EXPECT_EQ(button->texts(), (std::vector<std::string>{"消息"}));
    // An empty title counts as no title, so the image name would show again if the image had one.
    button->setTitle("", ControlState::Normal);
    button->setImage(solidImage(4, 4, ""));
    EXPECT_TRUE(button->texts().empty()) << "an unnamed image shows no text";
}

// The up handler records whether the button is still highlighted. The expected plain "up" shows
// highlighting ends before TouchUpInside is sent. A disabled button sends neither event.
TEST_F(ButtonTest, TapSendsTouchDownThenUpInsideOnlyWhenEnabled) {
    auto button = make<Button>(Rect{0, 0, 100, 40});
    std::vector<std::string> events;
    button->addTarget(ControlEvent::TouchDown, [&] { events.push_back("down"); });
    button->addTarget(ControlEvent::TouchUpInside,
                      [&] { events.push_back(button->isHighlighted() ? "up highlighted" : "up"); });

    button->tap({5, 5});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

    events.clear();
    button->setEnabled(false);
    button->tap({5, 5});
    EXPECT_TRUE(events.empty());
}

// Once the block ends, only the parent holds the button, so removeFromSuperview in the first
// action drops its last owner in the middle of the tap. The temporary from weak.lock() keeps it
// alive until tap returns, so the second action still runs.
TEST_F(ButtonTest, AnActionMayRemoveTheButtonThatSentIt) {
    auto parent = View::create({0, 0, 100, 100});
    std::weak_ptr<Button> weak;
    int taps = 0;
    {
        auto button = make<Button>(Rect{0, 0, 100, 40});
        weak = button;
        parent->addSubview(button);
        // Captures a raw pointer rather than the shared pointer, so the action itself keeps no
        // reference that would stop the button being freed.
        button->addTarget(ControlEvent::TouchUpInside, [&, raw = button.get()] {
            raw->removeFromSuperview();
            ++taps;
        });
        button->addTarget(ControlEvent::TouchUpInside, [&] { ++taps; });
    }
    weak.lock()->tap({1, 1});
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(weak.expired());
}

// The 20-point image and the title form one group whose middle sits at 100, half of the 200-point
// width.
TEST_F(ButtonTest, ImageAndTitleAreCentredAsAGroupAndMovedByInsets) {
    auto button = make<Button>(Rect{0, 0, 200, 40});
    button->setImage(solidImage(40, 40, "share", 2));  // 20 x 20 points
    button->setTitle("分享");
    const Rect image = button->imageRect();
    const Rect title = button->titleRect();
    EXPECT_EQ(image.size, (Size{20, 20}));
    EXPECT_DOUBLE_EQ(title.x(), image.maxX()) << "the title follows the image";
    EXPECT_NEAR(image.x() + (title.maxX() - image.x()) / 2, 100, 1e-9) << "centred as a group";
    EXPECT_DOUBLE_EQ(image.midY(), 20);

    // Insets are top 2, left 5, bottom -3, right -5. The box moves right by 5, and its height
    // becomes 40-2+3=41 starting at 2, so the image's y is 2+(41-20)/2=12.5 instead of 10, that is
    // 2.5 more. Image insets leave the title where it was.
    button->setImageEdgeInsets({2, 5, -3, -5});
    EXPECT_DOUBLE_EQ(button->imageRect().x(), image.x() + 5);
    EXPECT_DOUBLE_EQ(button->imageRect().y(), image.y() + 2.5);
    EXPECT_EQ(button->titleRect(), title);

    // With left alignment and no insets, the image starts at the button's left edge.
    button->setContentHorizontalAlignment(TextAlignment::Left);
    button->setImageEdgeInsets({});
    EXPECT_DOUBLE_EQ(button->imageRect().x(), 0);
}

// A 60-point square in a 30×20 button shrinks to the 20-point height and keeps its square shape.
TEST_F(ButtonTest, AnImageLargerThanTheButtonShrinksToFit) {
    auto button = make<Button>(Rect{0, 0, 30, 20});
    button->setImage(solidImage(60, 60, "big"));
    EXPECT_EQ(button->imageRect().size, (Size{20, 20}));
}

}  // namespace
