/*
 * Tests MapView: how a coordinate region is fitted into the view's bounds, how selecting an
 * annotation shows a callout with its title and subtitle above the pin, how taps select and
 * deselect, and where painting puts the pin. Pin is a fixed annotation that returns the location
 * and texts it was built with. The fixture places the map at y 64 in a 375x603 frame, so its
 * centre is (187.5, 301.5), showing half a degree each way around the centre coordinate.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/device/MapView.h"
#include "platform/ui/Painter.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class Pin : public MapAnnotation {
public:
    Pin(Location at, std::string title, std::string subtitle = "")
        : m_at(at), m_title(std::move(title)), m_subtitle(std::move(subtitle)) {}
    Location coordinate() const override { return m_at; }
    std::string title() const override { return m_title; }
    std::string subtitle() const override { return m_subtitle; }

private:
    Location m_at;
    std::string m_title;
    std::string m_subtitle;
};

class MapViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        map = make<MapView>(Rect{0, 64, 375, 603});
        // The animated flag does not delay the change; region() reports the new value straight
        // away.
        map->setRegion({{31.2, 121.4}, {0.5, 0.5}}, true);
    }
    // Whether the pixel at a map point is mostly red.
    static bool redAt(cairo_surface_t* surface, double x, double y) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const auto argb = *reinterpret_cast<const std::uint32_t*>(
            data + static_cast<int>(y) * stride + static_cast<int>(x) * 4);
        return ((argb >> 16) & 0xff) > 200 && ((argb >> 8) & 0xff) < 120 && (argb & 0xff) < 120;
    }
    std::shared_ptr<MapView> map;
};

TEST_F(MapViewTest, TheWholeSpanFitsAroundTheCentre) {
    EXPECT_EQ(map->region(), (CoordinateRegion{{31.2, 121.4}, {0.5, 0.5}}));
    // 375 points for half a degree across: 750 points a degree, both ways.
    const Point centre = map->convertCoordinate({31.2, 121.4});
    EXPECT_DOUBLE_EQ(centre.x, 187.5);
    EXPECT_DOUBLE_EQ(centre.y, 301.5);
    const Point northEast = map->convertCoordinate({31.3, 121.5});
    EXPECT_NEAR(northEast.x, 187.5 + 75, 1e-6);
    EXPECT_NEAR(northEast.y, 301.5 - 75, 1e-6);

    // Height gives 603 / 2 = 301.5 points per degree and width gives 375 / 0.5 = 750; the smaller
    // scale is used so the whole span fits, so latitude 1, one degree north of the centre, lands
    // at y 301.5 - 301.5 = 0.
    map->setRegion({{0, 0}, {2, 0.5}}, false);
    EXPECT_NEAR(map->convertCoordinate({1, 0.25}).y, 301.5 - 301.5, 1e-6)
        << "a tall span fits the height";
}

TEST_F(MapViewTest, ASelectedAnnotationShowsItsTitleInACalloutOverThePin) {
    auto window = keyWindow();
    window->addSubview(map);
    auto club = std::make_shared<Pin>(Location{31.2, 121.4}, "星辰电竞俱乐部", "静安区");
    map->addAnnotation(club);
    EXPECT_EQ(map->calloutView(), nullptr);

    map->selectAnnotation(club, true);
    // Layout runs before the callout's frame is read.
    window->layoutTree();
    ASSERT_EQ(map->selectedAnnotations().size(), 1u);
    auto callout = map->calloutView();
    ASSERT_TRUE(callout);
    const Rect frame = callout->frame();
    EXPECT_NEAR(frame.midX(), 187.5, 0.5) << "centred over the pin";
    // The callout's bottom must be more than 30 points above the pin's tip, clear of its head.
    EXPECT_LT(frame.maxY(), 301.5 - 30) << "above the pin's head";
    std::vector<std::string> shown;
    // Gathers the texts of every callout subview in order, title first and then subtitle.
    for (const auto& sub : callout->subviews())
        for (const auto& text : sub->texts())
            shown.push_back(text);
    EXPECT_EQ(shown, (std::vector<std::string>{"星辰电竞俱乐部", "静安区"}));

    map->deselectAnnotation(club, true);
    EXPECT_EQ(map->calloutView(), nullptr);
    EXPECT_TRUE(map->selectedAnnotations().empty());

    auto untitled = std::make_shared<Pin>(Location{31.25, 121.45}, "");
    map->addAnnotation(untitled);
    // An annotation without a title can still be selected but gets no callout.
    map->selectAnnotation(untitled, false);
    EXPECT_EQ(map->selectedAnnotations().size(), 1u);
    EXPECT_EQ(map->calloutView(), nullptr) << "no title, no callout";
}

TEST_F(MapViewTest, TapsOnAPinSelectAndTapsElsewhereDeselect) {
    auto window = keyWindow();
    window->addSubview(map);
    auto club = std::make_shared<Pin>(Location{31.2, 121.4}, "星辰电竞俱乐部");
    map->addAnnotation(club);
    window->layoutTree();

    // Window y is the map's 64-point offset plus the centre, minus 20 to land on the head above
    // the tip.
    window->tapAt({187.5, 64 + 301.5 - 20});  // the pin's head
    ASSERT_EQ(map->selectedAnnotations().size(), 1u);
    window->layoutTree();
    const Rect callout = map->calloutView()->frameInWindow();
    // A tap inside the callout keeps the selection; only the empty-map tap below clears it.
    window->tapAt({callout.midX(), callout.midY()});
    EXPECT_EQ(map->selectedAnnotations().size(), 1u) << "the callout keeps it";
    window->tapAt({40, 64 + 40});
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_EQ(map->calloutView(), nullptr);
}

TEST_F(MapViewTest, PaintsAPlainSurfaceWithThePinAtItsCoordinate) {
    // Moving the frame to the origin makes surface pixels line up with map coordinates.
    map->setFrame({0, 0, 375, 603});
    map->addAnnotation(std::make_shared<Pin>(Location{31.3, 121.5}, "北"));
    cairo_surface_t* surface = Painter::paint(*map, 1);
    cairo_surface_flush(surface);
    const Point tip = map->convertCoordinate({31.3, 121.5});
    // The pin's head sits 23 points above the converted tip.
    EXPECT_TRUE(redAt(surface, tip.x, tip.y - 23)) << "the pin's head";
    // The centre must stay unpainted, as the pin was placed at the north-east point.
    EXPECT_FALSE(redAt(surface, 187.5, 301.5 - 23)) << "no pin at the centre";
    EXPECT_FALSE(redAt(surface, 5, 5));
    cairo_surface_destroy(surface);
}

}  // namespace
