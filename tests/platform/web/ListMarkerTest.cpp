/*
 * Lays small HTML pages out with litehtml and records, in drawing order, the list markers each
 * page draws, so that a table of cases can check numbering, start and value attributes, nesting
 * and list styles. MarkerRecorder is the container: it gives fixed font metrics and widths and a
 * 375 by 600 screen, and its draw_text and draw_list_marker calls fill markers. markersOf parses
 * each page against one shared context holding the user-agent style sheet, renders and draws it,
 * and returns what the recorder collected.
 */
#include <gtest/gtest.h>
#include <litehtml/litehtml.h>

#include <string>
#include <vector>

#include "platform/web/PageBudget.h"
#include "platform/web/UserAgentStyle.h"

namespace {

// A host for litehtml that makes the page's elements as the app's container does
// (PageBudget) and records the list markers the page draws: numbered markers come
// as text, the others as shapes.
class MarkerRecorder final : public litehtml::document_container {
public:
    // Filled by draw_text and draw_list_marker in the order litehtml draws them, which follows the
    // items; read once drawing ends.
    std::vector<std::string> markers;

    // Metrics follow the asked size alone: at 16 px the ascent is 16 * 4 / 5 = 12, the descent 4
    // and the x-height 8; every font gets the handle 1, so delete_font has nothing to free.
    litehtml::uint_ptr create_font(const char*, int size, int, litehtml::font_style, unsigned int,
                                   litehtml::font_metrics* fm) override {
        if (fm) {
            fm->height = size;
            fm->ascent = size * 4 / 5;
            fm->descent = size - fm->ascent;
            fm->x_height = size / 2;
            fm->draw_spaces = true;
        }
        return 1;
    }
    void delete_font(litehtml::uint_ptr) override {}
    // Eight pixels per byte, so a Chinese character of three UTF-8 bytes measures 24 px, as does
    // "10.".
    int text_width(const char* text, litehtml::uint_ptr) override {
        return 8 * static_cast<int>(std::string(text).size());
    }
    void draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr, litehtml::web_color,
                   const litehtml::position&) override {
        // Only text ending in a dot is kept, which picks out numbered markers such as "1." and
        // "aa."; the cases' item text has no trailing dot, so it never lands here.
        const std::string shown = text;
        if (!shown.empty() && shown.back() == '.')
            markers.push_back(shown);
    }
    int pt_to_px(int pt) const override { return pt; }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return "sans-serif"; }
    // Shaped markers are recorded by name; any other style drawn as a shape is recorded under a
    // name no case expects, so the comparison fails.
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        switch (marker.marker_type) {
            case litehtml::list_style_type_disc:
                markers.push_back("disc");
                break;
            case litehtml::list_style_type_circle:
                markers.push_back("circle");
                break;
            case litehtml::list_style_type_square:
                markers.push_back("square");
                break;
            default:
                markers.push_back("shape of a numbered style");
        }
    }
    void load_image(const char*, const char*, bool) override {}
    void get_image_size(const char*, const char*, litehtml::size& sz) override {
        sz.width = sz.height = 0;
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
    void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&,
                      bool) override {}
    void set_caption(const char*) override {}
    void set_base_url(const char*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}
    void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool,
                  bool) override {}
    void del_clip() override {}
    // The same 375 by 600 size as the media features, so layout and media queries see one screen.
    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, kWidth, kHeight);
    }
    std::shared_ptr<litehtml::element> create_element(
        const char* tag, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>& doc) override {
        // Every element the parser asks for is made by this recorder's own PageBudget, and
        // markersOf makes a fresh recorder for each page, so nothing carries over from one page to
        // the next.
        return m_budget.element(tag, doc);
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = kWidth;
        media.height = media.device_height = kHeight;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "zh";
        culture = "CN";
    }

    static constexpr int kWidth = 375;
    static constexpr int kHeight = 600;

private:
    PageBudget m_budget;
};

// The markers a page draws, in the order of its items.
std::vector<std::string> markersOf(const std::string& html) {
    // Built on the first call and kept for every later page, so the user-agent style sheet is
    // parsed once.
    static litehtml::context context = [] {
        litehtml::context c;
        c.load_master_stylesheet(UserAgentStyle::css());
        return c;
    }();
    MarkerRecorder recorder;
    auto doc = litehtml::document::createFromString(html.c_str(), &recorder, &context);
    doc->render(MarkerRecorder::kWidth);
    // A clip 100000 px tall, far past the client rect, so items below the screen are drawn too.
    const litehtml::position clip(0, 0, MarkerRecorder::kWidth, 100000);
    doc->draw(0, 0, 0, &clip);
    return recorder.markers;
}

using Markers = std::vector<std::string>;

// In "letters", start 25 gives y, 26 gives z and 27 gives aa; upper-roman 3999 is mmmcmxcix and
// 4000 falls back to decimal; upper-alpha from 0 shows "0." then "A.". A start or value is read
// from leading spaces and an optional sign followed at once by digits, anything after them
// dropped, so "4.9" starts at 4 and "+-5" falls back to 1; an item whose value does not parse,
// like "+x", just goes on counting.
TEST(ListMarkerTest, ItemsShowTheirNumbersAndMarks) {
    const struct {
        const char* why;
        std::string html;
        Markers markers;
    } cases[] = {
        {"a list counts from one",
         "<ol><li>报名</li><li>签到</li><li>比赛</li></ol>",
         {"1.", "2.", "3."}},
        {"text between items is not counted",
         "<ol>\n  <li>报名</li>\n  <li>签到</li>\n</ol>",
         {"1.", "2."}},
        {"a list counts from its start", "<ol start=5><li>五</li><li>六</li></ol>", {"5.", "6."}},
        {"a start below one",
         "<ol start=-1><li>负</li><li>零</li><li>正</li></ol>",
         {"-1.", "0.", "1."}},
        {"a start that is not a number is left out", "<ol start=x><li>甲</li></ol>", {"1."}},
        {"a start may have a plus and spaces before it",
         "<ol start=+5><li>五</li></ol><ol start=\" \t-2\"><li>负</li></ol>",
         {"5.", "-2."}},
        {"a sign takes digits right after it",
         "<ol start=\"+-5\"><li>甲</li></ol><ol start=\"- 5\"><li>甲</li></ol>"
         "<ol start=\"+\"><li>甲</li></ol>",
         {"1.", "1.", "1."}},
        {"what follows the digits is left out",
         "<ol start=\"3rd\"><li>三</li></ol><ol start=\"4.9\"><li>四</li></ol>",
         {"3.", "4."}},
        {"an item's value numbers it and those after it",
         "<ol><li>甲</li><li value=10>乙</li><li>丙</li><li value=3>丁</li></ol>",
         {"1.", "10.", "11.", "3."}},
        {"an item's value may have a plus and spaces before it",
         "<ol><li>甲</li><li value=\" +7\">乙</li><li>丙</li><li value=\"+x\">丁</li></ol>",
         {"1.", "7.", "8.", "9."}},
        {"a list inside an item counts on its own",
         "<ol><li>甲<ol><li>子</li><li>丑</li></ol></li><li>乙</li></ol>",
         {"1.", "1.", "2.", "2."}},
        {"an unordered list shows shapes, nested ones the next shape",
         "<ul><li>甲<ul><li>子</li></ul></li><li>乙</li></ul>",
         {"disc", "circle", "disc"}},
        {"a numbered list inside an unordered one",
         "<ul><li>甲<ol><li>子</li><li>丑</li></ol></li></ul>",
         {"disc", "1.", "2."}},
        {"letters",
         "<ol style=\"list-style-type:lower-alpha\" start=25><li>甲</li><li>乙</li>"
         "<li>丙</li></ol>",
         {"y.", "z.", "aa."}},
        {"Roman numerals",
         "<ol "
         "style=\"list-style-type:upper-roman\"><li>甲</li><li>乙</li><li>丙</li><li>丁</li></ol>",
         {"I.", "II.", "III.", "IV."}},
        {"numbers a style cannot write are shown in decimal",
         "<ol style=\"list-style-type:lower-roman\" start=3999><li>甲</li><li>乙</li></ol>"
         "<ol style=\"list-style-type:upper-alpha\" start=0><li>甲</li><li>乙</li></ol>",
         {"mmmcmxcix.", "4000.", "0.", "A."}},
        {"numbers past what an int holds stay within it",
         "<ol start=99999999999999999999><li>甲</li><li>乙</li></ol>"
         "<ol start=-99999999999999999999><li>甲</li></ol>",
         {"1073741823.", "1073741824.", "-1073741823."}},
    };
    for (const auto& c : cases) {
        // The why names the failing case.
        EXPECT_EQ(markersOf(c.html), c.markers) << c.why;
    }
}

}  // namespace
