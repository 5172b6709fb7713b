/*
 * Tests the view helpers, each by building inputs, calling the helper and comparing the resulting
 * properties. OVUtils configures a label, image view or button it is handed and appends it to a
 * parent, and it also makes a navigation button and a stretchable image. MyUtil builds labels from
 * optional attributes or from measured text, and it turns pairs of times or dates into differences
 * and weekday counts. UIViewGeometry reads one frame value or changes it while keeping the others,
 * and it makes an unattached line view.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "Utils/Tools/MyUtil.h"
#include "Utils/Tools/NSStringCommon.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/UIViewGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

TEST(OVUtilsFactories, ConfigureAndAppendToParent) {
    auto parent = View::create(Rect{0, 0, 375, 667});
    // The parent already holds one subview, so the checks at the end can show that the factories
    // append after existing children: the placeholder stays at index 0 and the configured views
    // land at 1, 2 and 3.
    parent->addSubview(View::create());

    auto label = std::make_shared<Label>();
    // The factory is handed an existing label and applies the frame, text, colour and a system
    // font of the given size to it, then adds it to the parent.
    OVUtils::labelWithLabel(label, Rect{10, 20, 100, 15}, "战队", Color::hex(0x202020), 13, parent);
    EXPECT_EQ(label->frame(), (Rect{10, 20, 100, 15}));
    EXPECT_EQ(label->text(), "战队");
    EXPECT_EQ(label->textColor(), Color::hex(0x202020));
    EXPECT_EQ(label->font(), Font::system(13));

    auto image = std::make_shared<ImageView>();
    // A null image is accepted. A radius of 20 on a 40x40 frame is expected to set the corner
    // radius and switch on clipping.
    OVUtils::imageView(image, Rect{0, 0, 40, 40}, nullptr, 20, parent);
    EXPECT_EQ(image->cornerRadius(), 20);
    EXPECT_TRUE(image->clipsToBounds());

    auto button = std::make_shared<Button>();
    OVUtils::buttonWithBtn(button, Rect{5, 5, 60, 25}, 3, Color::hex(0xEA6120), 12, parent, "同意");
    EXPECT_EQ(button->titleForState(ControlState::Normal), "同意");
    EXPECT_EQ(button->titleColorForState(ControlState::Normal), Color::hex(0xEA6120));
    EXPECT_EQ(button->titleFont(), Font::system(12));
    EXPECT_EQ(button->cornerRadius(), 3);
    EXPECT_TRUE(button->clipsToBounds());

    // Four subviews: the placeholder plus the three configured views, in the order the factories
    // were called.
    ASSERT_EQ(parent->subviews().size(), 4u);
    EXPECT_EQ(parent->subviews()[1], label);
    EXPECT_EQ(parent->subviews()[2], image);
    EXPECT_EQ(parent->subviews()[3], button);

    // Unlike the factories above, this one creates its button, which is expected to have a 40x20
    // frame at the origin, the system type and a white title.
    auto navigation = OVUtils::createNavigationBtnWithTitle("保存");
    EXPECT_EQ(navigation->frame(), (Rect{0, 0, 40, 20}));
    EXPECT_EQ(navigation->buttonType(), ButtonType::System);
    EXPECT_EQ(navigation->titleColorForState(ControlState::Normal), Color::white());
}

TEST(MyUtilLabels, FrameLabelAppliesOnlyWhatIsGiven) {
    // With nothing optional given, the text stays empty and a line count of 0 leaves the label's
    // default of one line.
    auto plain = MyUtil::createLabelFrame_title_textColor(
        Rect{0, 0, 50, 20}, std::nullopt, std::nullopt, std::nullopt, TextAlignment::Left, 0);
    EXPECT_EQ(plain->text(), "");
    EXPECT_EQ(plain->numberOfLines(), 1) << "a line count of 0 is not applied";
    EXPECT_EQ(plain->textAlignment(), TextAlignment::Left);

    auto given = MyUtil::createLabelFrame_title_textColor(
        Rect{0, 0, 50, 20}, "x", Color::red(), Font::system(11), TextAlignment::Center, 3);
    EXPECT_EQ(given->textColor(), Color::red());
    EXPECT_EQ(given->font(), Font::system(11));
    EXPECT_EQ(given->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(given->numberOfLines(), 3);

    // This variant takes no colour; the expected text colour is black and the label has one line.
    auto black = MyUtil::createLabelFrame_title_font(Rect{1, 2, 3, 4}, "t", Font::system(9));
    EXPECT_EQ(black->textColor(), Color::black());
    EXPECT_EQ(black->numberOfLines(), 1);
}

TEST(MyUtilLabels, TextSizedLabels) {
    const Font font = Font::system(14);
    const std::string longText(200, 'w');
    // The width is fixed at 100 and the height comes from NSStringCommon::heightByString. Two
    // hundred 'w' characters at 14 points need more than three lines at that width.
    auto byWidth = MyUtil::createLabelByString_andByFont_andByWidth(
        longText, font, 100, Point{8, 9}, TextAlignment::Right);
    EXPECT_EQ(byWidth->frame().origin, (Point{8, 9}));
    EXPECT_EQ(byWidth->frame().width(), 100);
    EXPECT_EQ(byWidth->frame().height(), NSStringCommon::heightByString(longText, font, 100));
    EXPECT_GT(byWidth->frame().height(), 3 * TextMeasure::lineHeight(font)) << "wraps";
    // A line count of 0 lets the label wrap to as many lines as the height allows.
    EXPECT_EQ(byWidth->numberOfLines(), 0);
    EXPECT_EQ(byWidth->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(byWidth->textColor(), Color::black());

    // The height is fixed at 20 and the width is measured with NSStringCommon::widthByString for
    // that height.
    auto byHeight = MyUtil::createLabelByString_andByFont_andByHeight(
        "战队积分", font, 20, Point{0, 0}, TextAlignment::Center);
    EXPECT_EQ(byHeight->frame().height(), 20);
    EXPECT_EQ(byHeight->frame().width(), NSStringCommon::widthByString("战队积分", font, 20));
    EXPECT_GT(byHeight->frame().width(), 0);
}

TEST(MyUtilDates, DifferencesAndWeekdays) {
    // 09:00 to 10:30 is 90 minutes, and 90 / 60 = 1.5 hours, expected as the string "1.50" with
    // two decimals.
    EXPECT_EQ(MyUtil::getStartTime("09:00", "10:30"), "1.50");
    // 2016 is a leap year, so 27 February to 1 March spans the 28th, the 29th and the 1st: 3 days.
    EXPECT_EQ(MyUtil::getStartDate("2016-02-27", "2016-03-01"), "3");
    // A start that does not parse as a date gives "0".
    EXPECT_EQ(MyUtil::getStartDate("bad", "2016-03-01"), "0");

    // Each case gives a date range, a weekday written with 星期 and the expected count as a string.
    // The last case writes Monday in another form and expects 0.
    struct Case {
        const char* start;
        const char* end;
        const char* weekday;
        const char* expected;
    };
    // 2016-03-07 was a Monday.
    const std::vector<Case> cases = {
        {"2016-03-07", "2016-03-07", "星期一", "1"},
        {"2016-03-07", "2016-03-11", "星期三", "1"},
        {"2016-03-07", "2016-03-11", "星期日", "0"},
        {"2016-03-07", "2016-03-12", "星期六", "0"},  // short ranges never count Saturday
        {"2016-03-07", "2016-03-20", "星期二", "2"},  // two whole weeks
        {"2016-03-07", "2016-03-22", "星期二", "3"},  // two weeks and Mon, Tue
        {"2016-03-07", "2016-03-20", "星期六", "2"},
        {"2016-03-07", "2016-03-11", "周一", "0"},
    };
    // The failure message names the range and weekday, so a failing row can be told apart from the
    // others.
    for (const auto& c : cases) {
        EXPECT_EQ(MyUtil::featureWeekdayWithStartDate(c.start, c.end, c.weekday), c.expected)
            << c.start << ".." << c.end << " " << c.weekday;
    }
}

TEST(UIViewGeometryShortcuts, ChangeOneValueKeepTheRest) {
    auto view = View::create(Rect{10, 20, 100, 50});
    EXPECT_EQ(UIViewGeometry::x(*view), 10);
    // The centre y is 20 + 50 / 2 = 45.
    EXPECT_EQ(UIViewGeometry::centerY(*view), 45);

    UIViewGeometry::setWidth(*view, 150);
    // Only the width changes: x stays at 10, so the right edge moves from 110 to 160.
    EXPECT_EQ(view->frame(), (Rect{10, 20, 150, 50})) << "grows to the right";
    UIViewGeometry::setHeight(*view, 10);
    UIViewGeometry::setX(*view, 0);
    UIViewGeometry::setY(*view, 5);
    EXPECT_EQ(view->frame(), (Rect{0, 5, 150, 10}));
    UIViewGeometry::setSize(*view, Size{20, 30});
    EXPECT_EQ(view->frame(), (Rect{0, 5, 20, 30}));
    UIViewGeometry::setCenterX(*view, 100);
    // With a width of 20, centring on x 100 puts the left edge at 100 - 10 = 90.
    EXPECT_EQ(view->frame(), (Rect{90, 5, 20, 30}));
    UIViewGeometry::setCenterY(*view, 100);
    // With a height of 30, centring on y 100 puts the top at 100 - 15 = 85.
    EXPECT_EQ(view->frame(), (Rect{90, 85, 20, 30}));

    auto line = UIViewGeometry::createLine(Rect{0, 44, 375, 0.5}, Color::hex(0xE5E5E5));
    EXPECT_EQ(line->frame(), (Rect{0, 44, 375, 0.5}));
    EXPECT_EQ(line->backgroundColor(), Color::hex(0xE5E5E5));
    // The line is returned without a superview; the caller must add it.
    EXPECT_EQ(line->superview(), nullptr);
}

TEST(OVUtilsImages, ResizeImageStretchesFromItsMiddle) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20);
    // At scale 2 the 40x20 pixel surface is 20x10 points.
    const auto image = std::make_shared<Image>(surface, 2, "bubble@2x");
    const auto stretchable = OVUtils::resizeImage(image);
    ASSERT_TRUE(stretchable);
    EXPECT_EQ(stretchable->size(), image->size());
    // The insets are top 5, left 10, bottom 4 and right 9. They leave one point in the middle to
    // stretch: 5 + 1 + 4 = 10 high and 10 + 1 + 9 = 20 wide.
    EXPECT_EQ(stretchable->capInsets(), (EdgeInsets{5, 10, 4, 9}));
    // A null image gives an empty result rather than a stretchable image.
    EXPECT_FALSE(OVUtils::resizeImage(nullptr));
}
