#include <cairo.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/host/HeadlessDriver.h"
#include "tests/platform/host/HostTestApp.h"

namespace {

using hosttest::AppTest;

class HeadlessDriverTest : public AppTest {
public:
    int run(const std::string& script) {
        out.str("");
        err.str("");
        HeadlessDriver driver(out, err);
        return driver.run(script);
    }
    std::ostringstream out;
    std::ostringstream err;
};

struct ScriptCase {
    const char* name;
    std::string script;
    int exitCode;
    std::string inErr;  // a part of what goes to stderr
    std::string inOut;  // a part of what goes to stdout
};

TEST_F(HeadlessDriverTest, ExitCodesTellARunScriptAFailedCheckAndABadScriptApart) {
    const std::vector<ScriptCase> cases = {
        {"comments and blank lines",
         "# open the detail\n\ntap Go   # the button\nsettle\n"
         "expect Second page\nback\nsettle\nexpect Welcome\n",
         0, "", ""},
        {"unknown command", "settle\ntap Go\nfly away\n", 2, "line 3: unknown command: fly", ""},
        {"bad arguments", "wait soon\n", 2, "line 1: bad arguments: wait soon", ""},
        {"failed expect", "expect Nowhere\n", 1, "expect failed: Nowhere", ""},
        {"failed expect prints the screen", "expect Nowhere\n", 1, "Window (0,0,375,667)", ""},
        {"tap on a text not on screen", "tap Nowhere\n", 1, "tap: not found: Nowhere", ""},
        {"focus on a missing field", "focus Email\n", 1, "focus: not found: Email", ""},
        {"dump to stdout", "dump\n", 0, "", "Window (0,0,375,667)\n"},
        {"typing", "focus Phone\ntype 139\nexpect 139\n", 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EXPECT_EQ(run(c.script), c.exitCode) << err.str();
        EXPECT_NE(err.str().find(c.inErr), std::string::npos) << err.str();
        EXPECT_NE(out.str().find(c.inOut), std::string::npos) << out.str();
    }
}

TEST_F(HeadlessDriverTest, AFailedCheckStopsTheScript) {
    EXPECT_EQ(run("expect Nowhere\ntap Go\n"), 1);
    RunLoop::main().settle();
    EXPECT_EQ(topTitle(), "Home");
}

TEST_F(HeadlessDriverTest, ABadLineStopsTheScriptBeforeAnythingRuns) {
    EXPECT_EQ(run("tap Go\nsettle\ntap-row x\n"), 2);
    EXPECT_NE(err.str().find("line 3"), std::string::npos);
    RunLoop::main().settle();
    EXPECT_EQ(topTitle(), "Home");
}

TEST_F(HeadlessDriverTest, EveryCommandRunsWhatItSetOff) {
    // No settle between: the push transition and the tap must have run.
    EXPECT_EQ(run("tap Go\nexpect Second page\n"), 0) << err.str();
}

TEST_F(HeadlessDriverTest, WaitMovesTheClockAndSettleRunsTimers) {
    int fired = 0;
    dispatchAfter(5, [&] { ++fired; });
    const double before = RunLoop::main().now();
    EXPECT_EQ(run("wait 3\n"), 0);
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), before + 3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(run("settle\n"), 0);
    EXPECT_EQ(fired, 1);
}

TEST_F(HeadlessDriverTest, PushImStatusRowAndPullReachTheApp) {
    const std::string script =
        "push {\"type\": 2}\n"
        "im-status 6\n"
        "tap-row 7\n"
        "pull\n";
    EXPECT_EQ(run(script), 0) << err.str();
    ASSERT_EQ(app().pushes.size(), 1u);
    EXPECT_EQ(app().pushes[0]["type"].intValue(), 2);
    EXPECT_EQ(app().statuses->statuses(), std::vector<int>{6});
    EXPECT_EQ(home().selectedRows, std::vector<IndexPath>({{0, 7}}));
    EXPECT_FALSE(home().listOffsets.empty());
}

TEST_F(HeadlessDriverTest, ScrollMovesTheListUnderTheCentre) {
    EXPECT_EQ(run("scroll 0 300\nscroll 0 -100\n"), 0) << err.str();
    EXPECT_EQ(home().listOffsets, (std::vector<double>{300, 200}));
    // Past the top nothing moves.
    EXPECT_EQ(run("scroll 0 -500\nscroll 0 -10\n"), 1);
    EXPECT_NE(err.str().find("scroll: nothing scrolls there"), std::string::npos);
}

TEST_F(HeadlessDriverTest, ShotWritesTheWindowAtTwiceItsSize) {
    const std::string path = homeDir.file("home.png");
    ASSERT_EQ(run("shot " + path + "\n"), 0) << err.str();
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 750);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1334);
    cairo_surface_destroy(png);

    EXPECT_EQ(run("shot " + homeDir.file("missing/dir/x.png") + "\n"), 1);
    EXPECT_NE(err.str().find("shot: cannot write"), std::string::npos);
}

}  // namespace
