#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/CheckedBuild.h"
#include "platform/render/Image.h"
#include "platform/web/HtmlNesting.h"
#include "platform/web/PageBudget.h"
#include "platform/web/PageWork.h"
#include "platform/web/WebDocument.h"
#include "tests/support/FrameworkPages.h"

namespace {

// A processor whose clock the test sets, and on which each reading of it finds
// `perReading` more seconds gone.
struct Processor {
    double now = 0;
    double perReading = 0;
    int readings = 0;

    PageWork::Clock clock() {
        return [this] {
            ++readings;
            return now += perReading;
        };
    }
};

// A processor on which each unit of the engine's work takes a tenth of a microsecond
// (several times what its steps take here; as many times more as a checked build's
// budget is larger): a page refused on it is refused for the work counted, in a
// fraction of the time.
PageWork::Clock slowProcessor() {
    auto processor = std::make_shared<Processor>();
    processor->perReading = 1e-7 * CheckedBuild::kSlowdown * PageWork::kUnitsPerReading;
    return [processor, clock = processor->clock()] { return clock(); };
}

// A page as the loader parses it, laid out at the width of a phone on this
// processor (the thread's own unless given).
struct Shown {
    bool tookTooLong = false;
    std::string text;
};

Shown layOut(const std::string& html, PageWork::Clock processor = {}) {
    WebDocument page(HtmlNesting::limited(PageBudget::limitedBytes(html)), "http://h/", {}, {},
                     std::move(processor));
    page.layout(375, 603);
    return {page.tookTooLong(), page.text()};
}

std::string repeated(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

std::string nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inside) {
    return repeated(open, depth) + inside + repeated(close, depth);
}

// Small pages whose styling or layout would hold the app for seconds to hours: the
// engine's work is counted as it goes, the processor's time read as it is, and past
// the page's time the page is not shown (the view shows its failure).
TEST(PageWorkTest, PagesPastTheirWorkAreNotShown) {
    const struct {
        const char* why;
        std::string html;
    } cases[] = {
        {"descendant steps, tried through every choice of ancestors",
         "<style>x div div div div div{color:red}</style>" + nested("<div>", "</div>", 60, "深")},
        {"sibling steps, tried through every choice of siblings",
         "<style>x ~ p ~ p ~ p{color:red}</style>" + repeated("<p>段</p>", 200)},
        {"declarations parsed again for every element",
         "<style>*{" + repeated("x-a:b;", 500) + "}</style>" + repeated("<i>字</i>", 8000)},
        {"floats placed beside all the floats before them",
         repeated("<div style=\"float:right;width:50%\">右</div>"
                  "<div style=\"float:left;width:40%\">左</div>",
                  1000)},
    };
    for (const auto& c : cases) {
        const Shown shown = layOut(c.html, slowProcessor());
        EXPECT_TRUE(shown.tookTooLong) << c.why;
    }
}

// Positions among siblings (nth-child, nth-last-child, only-child) are found by a
// walk through the siblings, which costs as many units as it takes steps: a few such
// selectors over a list of ten thousand items take it ten thousand steps for each.
TEST(PageWorkTest, WalksThroughSiblingsCostTheirSteps) {
    const std::string sheet =
        "<style>i:nth-child(2n+1){color:red} i:nth-last-child(3n){color:blue} "
        "i:nth-child(5n+2){color:green} i:only-child{color:gray}</style>";
    const std::string items =
        repeated("<i>字</i>", static_cast<int>(PageBudget::kMaxElements) / 2 - 20);
    EXPECT_TRUE(layOut(sheet + items, slowProcessor()).tookTooLong);
    // The same selectors over a list of a hundred cost little.
    EXPECT_FALSE(layOut(sheet + repeated("<i>字</i>", 100), slowProcessor()).tookTooLong);
}

// Real pages, large ones included, take a small part of the work.
TEST(PageWorkTest, OrdinaryPagesShow) {
    std::string sheet =
        "<style>body{font-size:15px} ul li a{color:#36c} table tr td{padding:2px}"
        "li:nth-child(2n+1){background:#eee} h2 + p{margin-top:0}";
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        sheet += ".c" + n + " .d" + n + " span{color:#333} #i" + n + " > p{margin:1px} ";
    }
    sheet += "</style>";
    std::string list = "<ul>";
    for (int i = 0; i < 1500; ++i)
        list += "<li class=\"c" + std::to_string(i % 300) + "\"><a href=\"#\">第" +
                std::to_string(i) + "项</a> <span>说明</span></li>";
    list += "</ul>";
    std::string table = "<table>";
    for (int i = 0; i < 300; ++i)
        table += "<tr><td>阶段</td><td><div class=\"d1\"><span>时间</span></div></td></tr>";
    table += "</table>";
    const std::string deep =
        nested("<div class=\"c1\"><div class=\"d1\">", "</div></div>", 20, "<span>深处</span>");
    const Shown shown = layOut(sheet + "<h2>赛程</h2><p>正文</p>" + list + table + deep);
    EXPECT_FALSE(shown.tookTooLong);
    EXPECT_NE(shown.text.find("第1499项"), std::string::npos);
    EXPECT_NE(shown.text.find("深处"), std::string::npos);
}

// A page on the style sheet of the common grid and utility frameworks (3,700
// selectors) with a schedule of 600 rows takes about a second of processor time: well
// within the page's time, though past what its steps were once thought to cost.
TEST(PageWorkTest, AFrameworkStyleSheetPageShows) {
    const Shown shown = layOut(FrameworkPages::announcement(600));
    EXPECT_FALSE(shown.tookTooLong);
    EXPECT_NE(shown.text.find("600\n19:30\nRound7"), std::string::npos);
}

// A page is refused for the processor time its styling and a layout take together,
// whatever its steps: the same page shows on a fast processor and not on a slow one,
// and a layout has what its page's styling left of the time.
TEST(PageWorkTest, APageIsRefusedForTheProcessorTimeItTakes) {
    std::string words = "<p>";
    for (int i = 0; i < 3000; ++i)
        words += "w" + std::to_string(i) + " ";
    const std::string html = FrameworkPages::announcement(100) + words + "</p>";
    constexpr double kBudget = PageWork::kMaxSeconds;
    constexpr double kFast = kBudget / 1e5;  // seconds a reading finds gone
    {
        Processor processor{0, kFast};
        WebDocument page(html, "http://h/", {}, {}, processor.clock());
        const int styling = processor.readings;
        page.layout(375, 603);
        ASSERT_GT(styling, 20) << "the styling's time is read as it goes";
        ASSERT_GT(processor.readings - styling, 4) << "so is the layout's";
    }
    const struct {
        const char* why;
        double perReading;
        double afterStyling;  // seconds the styling took besides its readings
        double perLayoutReading;
        bool refused;
    } cases[] = {
        {"a fast processor", kFast, 0, kFast, false},
        {"a processor ten thousand times slower", kBudget / 10, 0, kBudget / 10, true},
        {"styling that took most of the time, a layout past the rest", kFast, kBudget * 0.9,
         kBudget / 20, true},
        {"the same styling time, a layout within the rest", kFast, kBudget * 0.9, kFast, false},
    };
    for (const auto& c : cases) {
        Processor processor{0, c.perReading};
        WebDocument page(html, "http://h/", {}, {}, processor.clock());
        processor.now += c.afterStyling;
        processor.perReading = c.perLayoutReading;
        page.layout(375, 603);
        EXPECT_EQ(page.tookTooLong(), c.refused) << c.why;
    }
}

// A gallery is laid out again as each of its pictures comes: each layout has a budget
// of its own, so that however many pictures come the page shows whole.
TEST(PageWorkTest, AGalleryShowsWholeHoweverManyTimesItsPicturesLayItOut) {
    constexpr int kBoxes = 600;
    constexpr int kLayouts = 60;
    std::string body;
    for (int i = 0; i < kBoxes; ++i) {
        const std::string n = std::to_string(i);
        body += "<div style=\"float:left;width:110px;margin:4px\"><img src=\"p" + n +
                ".png\"><p>第" + n + "张</p></div>";
    }
    WebDocument page(PageBudget::limitedBytes("<body>" + body + "</body>"), "http://h/", {}, {});
    const auto picture =
        std::make_shared<Image>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 80), 1, "");
    for (int i = 0; i < kLayouts; ++i) {
        page.setImage("http://h/p" + std::to_string(i) + ".png", picture);
        page.layout(375, 603);
        ASSERT_FALSE(page.tookTooLong()) << "layout " << i + 1;
    }
    EXPECT_NE(page.text().find("第599张"), std::string::npos);
    EXPECT_GT(page.size().height, kLayouts / 3 * 80) << "its pictures shown";
}

// Once the time is spent the rest of the page's work is skipped, in this layout and
// in the next ones: the page is not what its author wrote.
TEST(PageWorkTest, ARefusedStepRefusesEveryLaterOne) {
    double now = 0;
    const PageWork::Clock clock = [&now] { return now; };
    PageWork work(clock);
    now = PageWork::kMaxSeconds - 0.1;
    EXPECT_TRUE(work.spend(PageWork::kUnitsPerReading));
    now = PageWork::kMaxSeconds + 0.1;
    EXPECT_FALSE(work.spend(PageWork::kUnitsPerReading));
    EXPECT_FALSE(work.spend(0)) << "refused for good";
    work.startLayout();
    EXPECT_FALSE(work.spend(1)) << "a new layout of a spent page";
    EXPECT_TRUE(work.isSpent());

    now = 0;
    PageWork laidOut(clock);
    now = 1;  // the styling's time
    const double layoutTime = PageWork::kMaxSeconds - 1;
    laidOut.startLayout();
    now += layoutTime - 0.1;
    EXPECT_TRUE(laidOut.spend(PageWork::kUnitsPerReading));
    laidOut.startLayout();
    now += layoutTime - 0.1;
    EXPECT_TRUE(laidOut.spend(PageWork::kUnitsPerReading)) << "each layout has what styling left";
    now += 0.2;
    EXPECT_FALSE(laidOut.spend(PageWork::kUnitsPerReading));
    EXPECT_TRUE(laidOut.isSpent());
}

}  // namespace
