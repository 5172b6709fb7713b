/*
 * Paints small view trees into cairo ARGB32 surfaces and checks chosen pixels against the colours
 * the views describe. The cases cover hiding, tiny alpha, group alpha, clipping, corner radius,
 * bounds origin, transforms, borders, subview order and blending at edges. Most cases paint at
 * scale 2, so a view at point x starts at pixel 2x. pixelAt un-premultiplies each probed pixel,
 * and near then compares it within a tolerance. Further tests check the surface size, CJK glyphs,
 * painting mid-animation and PNG output.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Painter.h"
#include "platform/ui/View.h"
#include "tests/platform/foundation/TempHome.h"

namespace {

// Straight (not premultiplied) channels in 0..255, alpha last. kNothing stands for every fully
// transparent pixel, because pixelAt maps any alpha-0 pixel to it.
struct Rgba {
    int r, g, b, a;
};

const Rgba kWhite{255, 255, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kNothing{0, 0, 0, 0};

// The un-premultiplied colour of a pixel of an ARGB32 surface.
Rgba pixelAt(cairo_surface_t* surface, int x, int y) {
    // Flushing first makes the surface's memory hold all drawing done so far before it is read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Each ARGB32 pixel is one native-endian 32-bit word at byte x * 4 of row y, with rows stride
    // bytes apart.
    const auto argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    const int a = argb >> 24;
    if (a == 0)
        return kNothing;
    // Premultiplied channels are divided back by alpha: a red stored as 64 at alpha 128 reads as
    // 64 x 255 / 128 = 127.
    const auto channel = [a](std::uint32_t v) { return static_cast<int>((v & 0xff) * 255 / a); };
    return {channel(argb >> 16), channel(argb >> 8), channel(argb), a};
}

// Every channel, alpha included, must be within tolerance. The default of 3 absorbs rounding from
// blending and un-premultiplying.
bool near(const Rgba& got, const Rgba& want, int tolerance = 3) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

std::string text(const Rgba& c) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%d,%d,%d,%d)", c.r, c.g, c.b, c.a);
    return buffer;
}

ViewPtr coloured(const Rect& frame, const Color& color) {
    auto view = View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

// A 40 x 40 white root, which at scale 2 gives the 80 x 80 surface that every case asserts.
ViewPtr whiteRoot() {
    return coloured({0, 0, 40, 40}, Color::white());
}

// A view whose own content is a 5-point blue square at its 0,0.
class MarkedView : public View {
public:
    using View::View;
    // Drawn in the view's own coordinates, so this square shows where the view's content lands,
    // apart from its background and subviews.
    void drawContent(cairo_t* cr) override {
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, 0, 0, 5, 5);
        cairo_fill(cr);
    }
};

struct Probe {
    int x, y;  // pixels at 2x
    Rgba colour;
};

struct PaintCase {
    const char* name;
    std::function<ViewPtr()> build;
    std::vector<Probe> probes;
};

TEST(PainterTest, PaintsTheTreeAsTheViewsDescribeIt) {
    const std::vector<PaintCase> cases = {
        {"a red 10x10 view at (5,5) covers pixels 10..29",
         [] {
             // Pixels 9 and 30, on either side of that span, and pixel 30,10 beside it, stay
             // white.
             auto root = whiteRoot();
             root->addSubview(coloured({5, 5, 10, 10}, Color::red()));
             return root;
         },
         {{10, 10, kRed}, {29, 29, kRed}, {9, 9, kWhite}, {30, 30, kWhite}, {30, 10, kWhite}}},
        {"a hidden view paints nothing",
         [] {
             auto root = whiteRoot();
             auto hidden = coloured({0, 0, 40, 40}, Color::red());
             hidden->setHidden(true);
             root->addSubview(hidden);
             return root;
         },
         {{20, 20, kWhite}}},
        {"a hidden view's subviews paint nothing",
         [] {
             auto root = whiteRoot();
             auto hidden = View::create({0, 0, 40, 40});
             hidden->setHidden(true);
             hidden->addSubview(coloured({0, 0, 40, 40}, Color::red()));
             root->addSubview(hidden);
             return root;
         },
         {{20, 20, kWhite}}},
        {"a view below 0.01 alpha paints nothing",
         [] {
             auto root = whiteRoot();
             auto faint = coloured({0, 0, 40, 40}, Color::red());
             faint->setAlpha(0.005);
             root->addSubview(faint);
             return root;
         },
         {{20, 20, kWhite}}},
        {"alpha fades the view and its subviews as one",
         [] {
             // The view and its same-coloured subview are composited as one layer at half alpha.
             // Both halves therefore read (255,128,128), which is half red over white. Had each
             // been faded on its own, the overlapped left half would come out redder than the
             // right.
             auto root = whiteRoot();
             auto half = coloured({0, 0, 40, 40}, Color::red());
             half->setAlpha(0.5);
             half->addSubview(coloured({0, 0, 20, 40}, Color::red()));
             root->addSubview(half);
             return root;
         },
         {{10, 40, {255, 128, 128, 255}}, {60, 40, {255, 128, 128, 255}}}},
        {"a clipped rounded corner leaves the corner transparent",
         [] {
             // A radius of 20 on a 40 x 40 view rounds it into a circle. The corner pixels 0,0 and
             // 79,79 fall outside it, while the centre and the middle of the top edge stay green.
             auto round = View::create({0, 0, 40, 40});
             round->setClipsToBounds(true);
             round->setCornerRadius(20);
             round->addSubview(coloured({0, 0, 40, 40}, Color{0, 1, 0, 1}));
             return round;
         },
         {{0, 0, kNothing}, {79, 79, kNothing}, {40, 40, kGreen}, {40, 1, kGreen}}},
        {"a rounded background shows the background at the corner",
         [] {
             // Without clipping, the radius still rounds the view's own background, so the white
             // root shows at corner pixel 0,0.
             auto root = whiteRoot();
             auto round = coloured({0, 0, 40, 40}, Color::red());
             round->setCornerRadius(10);
             root->addSubview(round);
             return root;
         },
         {{0, 0, kWhite}, {40, 40, kRed}, {40, 0, kRed}}},
        {"clipping cuts subviews at the bounds",
         [] {
             auto root = whiteRoot();
             // The 20-point clip ends at pixel 40. The subview's red shows at 30,30 but not at
             // 50,50, which the next case, without clipping, paints red.
             auto clip = View::create({0, 0, 20, 20});
             clip->setClipsToBounds(true);
             clip->addSubview(coloured({10, 10, 30, 30}, Color::red()));
             root->addSubview(clip);
             return root;
         },
         {{30, 30, kRed}, {50, 50, kWhite}}},
        {"without clipping subviews stick out",
         [] {
             auto root = whiteRoot();
             auto box = View::create({0, 0, 20, 20});
             box->addSubview(coloured({10, 10, 30, 30}, Color::red()));
             root->addSubview(box);
             return root;
         },
         {{30, 30, kRed}, {50, 50, kRed}}},
        {"the bounds origin moves subviews but not the view's own content",
         [] {
             // Shifting the bounds origin down 10 points draws the subview's y 10..20 at 0..10,
             // which is pixels 0..20. So 60,10 is red and 60,30 white, while the blue mark from
             // drawContent stays at 2,2.
             auto root = whiteRoot();
             auto scrolled = make<MarkedView>(Rect{0, 0, 40, 40});
             scrolled->setBoundsOrigin({0, 10});
             scrolled->addSubview(coloured({20, 10, 20, 10}, Color::red()));
             root->addSubview(scrolled);
             return root;
         },
         {{2, 2, kBlue}, {60, 10, kRed}, {60, 30, kWhite}}},
        {"content paints over the background",
         [] {
             auto marked = make<MarkedView>(Rect{0, 0, 40, 40});
             marked->setBackgroundColor(Color::red());
             return ViewPtr(marked);
         },
         {{2, 2, kBlue}, {20, 20, kRed}}},
        {"a scale transform shrinks the view about its centre",
         [] {
             auto root = whiteRoot();
             // Halving about the centre turns points 10..30 into 15..25, which is pixels 30..50.
             // Probes 31 and 48 fall inside it, and 24 and 52 fall outside.
             auto scaled = coloured({10, 10, 20, 20}, Color::red());
             scaled->setTransform(Transform::scale(0.5, 0.5));
             root->addSubview(scaled);
             return root;
         },
         {{24, 24, kWhite}, {31, 31, kRed}, {48, 48, kRed}, {52, 52, kWhite}}},
        {"the border is stroked inside the frame",
         [] {
             auto root = whiteRoot();
             // The frame spans pixels 20..60, and a 2-point border is 4 pixels wide inside it. So
             // pixels 21, 23 and 58 are blue, 26 in the middle is white, and so are 19 outside and
             // 60 past the edge.
             auto framed = View::create({10, 10, 20, 20});
             framed->setBorderWidth(2);
             framed->setBorderColor(Color{0, 0, 1, 1});
             root->addSubview(framed);
             return root;
         },
         {{19, 19, kWhite},
          {21, 21, kBlue},
          {23, 30, kBlue},
          {26, 26, kWhite},
          {58, 58, kBlue},
          {60, 60, kWhite}}},
        {"later subviews paint over earlier ones",
         [] {
             auto root = whiteRoot();
             root->addSubview(coloured({0, 0, 40, 40}, Color::red()));
             // The blue view added second covers the left half of the red one, and the right half
             // at pixel 70 stays red.
             root->addSubview(coloured({0, 0, 20, 40}, Color{0, 0, 1, 1}));
             return root;
         },
         {{10, 10, kBlue}, {70, 10, kRed}}},
        // A parent's fill under a child that covers it all shows only where the child
        // lets it through.
        {"a see-through colour over the whole parent",
         [] {
             auto root = coloured({0, 0, 40, 40}, Color::red());
             // Green at half opacity over red blends to (128,128,0). The next case expects the
             // same from an opaque green child at alpha 0.5.
             root->addSubview(coloured({0, 0, 40, 40}, Color{0, 1, 0, 0.5}));
             return root;
         },
         {{40, 40, {128, 128, 0, 255}}}},
        {"a half-alpha child over the whole parent",
         [] {
             auto root = coloured({0, 0, 40, 40}, Color::red());
             auto child = coloured({0, 0, 40, 40}, Color{0, 1, 0, 1});
             child->setAlpha(0.5);
             root->addSubview(child);
             return root;
         },
         {{40, 40, {128, 128, 0, 255}}}},
        {"a rounded child leaves the parent's corners",
         [] {
             auto root = coloured({0, 0, 40, 40}, Color::red());
             auto child = coloured({0, 0, 40, 40}, Color{0, 1, 0, 1});
             child->setCornerRadius(10);
             root->addSubview(child);
             return root;
         },
         {{0, 0, kRed}, {40, 40, kGreen}}},
        {"a shrunk child leaves the parent's edges",
         [] {
             auto root = coloured({0, 0, 40, 40}, Color::red());
             auto child = coloured({0, 0, 40, 40}, Color{0, 1, 0, 1});
             child->setTransform({0.5, 0.5});
             root->addSubview(child);
             return root;
         },
         {{2, 2, kRed}, {40, 40, kGreen}}},
        {"a parent off the pixel grid blends its edge with its covering child",
         [] {
             auto root = whiteRoot();
             // The parent starts half a pixel into column 0, so that column gets each fill at half
             // coverage. Half red over white gives (255,128,128), then half green over that gives
             // (128,191,64). Column 10 lies wholly under the child and is pure green.
             auto parent = coloured({0.25, 0, 20, 20}, Color::red());
             parent->addSubview(coloured({0, 0, 20, 20}, Color{0, 1, 0, 1}));
             root->addSubview(parent);
             return root;
         },
         {{0, 10, {128, 191, 64, 255}}, {10, 10, kGreen}}},
        {"an opaque child over the whole parent",
         [] {
             auto root = coloured({0, 0, 40, 40}, Color::red());
             // The green child overhangs the parent by 5 points on every side, so red shows
             // nowhere, not even at the corner pixels.
             root->addSubview(coloured({-5, -5, 50, 50}, Color{0, 1, 0, 1}));
             return root;
         },
         {{0, 0, kGreen}, {79, 79, kGreen}}},
        {"the root paints at 0,0 whatever its frame origin",
         [] {
             // The root's 100,100 frame origin is ignored, and the surface starts at the root's
             // top-left.
             auto root = coloured({100, 100, 40, 40}, Color::red());
             return root;
         },
         {{0, 0, kRed}, {79, 79, kRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = c.build();
        cairo_surface_t* surface = Painter::paint(*root, 2);
        ASSERT_EQ(cairo_image_surface_get_width(surface), 80);
        for (const auto& probe : c.probes) {
            const Rgba got = pixelAt(surface, probe.x, probe.y);
            EXPECT_TRUE(near(got, probe.colour)) << "pixel " << probe.x << "," << probe.y << " is "
                                                 << text(got) << " not " << text(probe.colour);
        }
        cairo_surface_destroy(surface);
    }
}

TEST(PainterTest, SurfaceIsTheRootSizeTimesTheScale) {
    auto root = coloured({0, 0, 40, 30.5}, Color::white());
    for (const double scale : {1.0, 2.0, 3.0}) {
        cairo_surface_t* surface = Painter::paint(*root, scale);
        EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_ARGB32);
        EXPECT_EQ(cairo_image_surface_get_width(surface), static_cast<int>(40 * scale));
        EXPECT_EQ(cairo_image_surface_get_height(surface),
                  static_cast<int>(std::ceil(30.5 * scale)));
        cairo_surface_destroy(surface);
    }
}

// Pixels of a label's text that differ clearly from the white background.
int inkOfLabel(const std::string& text) {
    // 120 x 40 points at scale 2 give the 240 x 80 pixels scanned below. A tolerance of 60 per
    // channel counts only pixels far from white, so light edge pixels are left out.
    auto root = coloured({0, 0, 120, 40}, Color::white());
    auto label = make<Label>(Rect{0, 0, 120, 40});
    label->setText(text);
    label->setFont(Font::system(20));
    root->addSubview(label);
    cairo_surface_t* surface = Painter::paint(*root, 2);
    int inked = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 240; ++x) {
            if (!near(pixelAt(surface, x, y), kWhite, 60))
                ++inked;
        }
    }
    cairo_surface_destroy(surface);
    return inked;
}

TEST(PainterTest, CjkLabelPaintsItsGlyphs) {
    const int dense = inkOfLabel("俱乐部赛事");
    const int sparse = inkOfLabel("一一一一一");
    EXPECT_GT(sparse, 0);
    // Real glyphs: many strokes ink far more than single strokes. Boxes for missing
    // glyphs would ink about the same for both.
    EXPECT_GT(dense, 3 * sparse) << dense << " vs " << sparse;
}

TEST(PainterTest, PaintsAnimatedViewsWhereTheyAreNow) {
    // The reset runs at both ends of the one test here that drives an animation on the main run
    // loop.
    PlatformReset::resetAll();
    auto root = whiteRoot();
    auto moving = coloured({0, 0, 10, 40}, Color::red());
    root->addSubview(moving);
    // The frame moves from x 0 to x 30 over one second. Half-way through, the red is painted at
    // neither its start (pixels 0..20) nor its end (pixels 60..80), so both probes read white.
    View::animate(1.0, [&] { moving->setFrame({30, 0, 10, 40}); });
    RunLoop::main().advance(0.5);

    cairo_surface_t* surface = Painter::paint(*root, 2);
    EXPECT_TRUE(near(pixelAt(surface, 2, 40), kWhite)) << "still at the start";
    EXPECT_TRUE(near(pixelAt(surface, 78, 40), kWhite)) << "already at the end";
    cairo_surface_destroy(surface);

    RunLoop::main().settle();
    surface = Painter::paint(*root, 2);
    EXPECT_TRUE(near(pixelAt(surface, 78, 40), kRed));
    cairo_surface_destroy(surface);
    PlatformReset::resetAll();
}

TEST(PainterTest, PngSnapshotAndWritePngGiveTheSamePicture) {
    auto root = whiteRoot();
    root->addSubview(coloured({5, 5, 10, 10}, Color::red()));
    // A PNG stream begins with the standard 8-byte signature checked here.
    const Bytes png = PngSnapshot::of(*root);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8),
              (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));

    TempDir dir;
    const std::string path = dir.file("tree.png");
    // Read back from disk, the file is 80 pixels wide, the root's 40 points at scale 2. The red
    // square covers pixel 20,20, and 40,40 is white.
    ASSERT_TRUE(Painter::writePng(*root, path));
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 80);
    EXPECT_TRUE(near(pixelAt(read, 20, 20), kRed));
    EXPECT_TRUE(near(pixelAt(read, 40, 40), kWhite));
    cairo_surface_destroy(read);

    // writePng returns false when the file cannot be created, here because its directory does not
    // exist.
    EXPECT_FALSE(Painter::writePng(*root, dir.file("no/such/dir/tree.png")));
}

}  // namespace
