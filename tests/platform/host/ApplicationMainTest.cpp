/*
 * Tests the app's entry point and its command-line parser. HostOptions::parse turns the argument
 * list into options, or fails and fills an error string. ApplicationMain parses the arguments,
 * sets up home, settings, screen and clock, launches the delegate class it is given by name, and
 * runs the script headlessly. Its return value is the exit code: 0 when the script passes or for
 * --help, 1 for a failed check, and 2 for a bad script, a missing script file, an unknown option
 * or an unknown delegate class.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/host/ApplicationMain.h"
#include "platform/host/HostOptions.h"
#include "tests/platform/host/HostTestApp.h"

namespace {

// Pairs one argument list with the checks to run on what it parses to, so every option can share
// the single parse loop below.
struct OptionsCase {
    std::vector<std::string> args;
    std::function<void(const HostOptions&)> check;
};

// Both spellings are used: a value as the next argument ("--home", "/tmp/h") and a value after "="
// ("--home=/tmp/h"). An empty list must still parse, with neither headless nor help set.
TEST(HostOptionsTest, ReadsEveryOptionInBothSpellings) {
    const std::vector<OptionsCase> cases = {
        {{}, [](const HostOptions& o) { EXPECT_FALSE(o.headless || o.help); }},
        {{"--headless", "--script", "s.txt"},
         [](const HostOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.script, "s.txt");
         }},
        {{"--home=/tmp/h", "--service", "http://127.0.0.1:8080/api"},
         [](const HostOptions& o) {
             EXPECT_EQ(o.home, "/tmp/h");
             EXPECT_EQ(o.service, "http://127.0.0.1:8080/api");
         }},
        {{"--screen", "320x480"},
         [](const HostOptions& o) {
             ASSERT_TRUE(o.screen);
             EXPECT_EQ(*o.screen, (Size{320, 480}));
         }},
        {{"--location", "off"}, [](const HostOptions& o) { EXPECT_EQ(o.location, "off"); }},
        {{"--location=denied"}, [](const HostOptions& o) { EXPECT_EQ(o.location, "denied"); }},
        {{"--location", "31.23,121.47"},
         [](const HostOptions& o) { EXPECT_EQ(o.location, "31.23,121.47"); }},
        {{"--frames", "3", "--shot", "f.png"},
         [](const HostOptions& o) {
             EXPECT_EQ(o.frames, 3);
             EXPECT_EQ(o.shot, "f.png");
         }},
        {{"--photos", "pics", "--camera=shot.jpg"},
         [](const HostOptions& o) {
             EXPECT_EQ(o.photos, "pics");
             EXPECT_EQ(o.camera, "shot.jpg");
         }},
        {{"--help"}, [](const HostOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--push", R"({"type": "sysmsg"})"},
         [](const HostOptions& o) { EXPECT_EQ(o.push, R"({"type": "sysmsg"})"); }},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = HostOptions::parse(c.args, error);
        // A failed parse stops the case and prints the parser's own error message.
        ASSERT_TRUE(options.has_value()) << error;
        c.check(*options);
    }
}

// Each list must fail to parse, and the parser must always give a reason. The cases cover a
// missing value ("--service"), an empty value ("--home="), out-of-range numbers ("0x480", "91,0",
// frames "0"), a non-integer frame count ("2.5"), a service URL that is not http, a value on a
// flag ("--headless=yes"), and push text that is an array or is not valid JSON.
TEST(HostOptionsTest, RejectsUnknownOptionsAndBadValues) {
    const std::vector<std::vector<std::string>> cases = {
        {"--fullscreen"},       {"headless"},          {"--screen", "320"},
        {"--screen", "0x480"},  {"--screen", "axb"},   {"--location", "moon"},
        {"--location", "91,0"}, {"--location", "1,x"}, {"--service", "ftp://host"},
        {"--service"},          {"--frames", "0"},     {"--photos", ""},
        {"--camera"},           {"--frames", "2.5"},   {"--home="},
        {"--headless=yes"},
        {"--push", "[1]"},
        {"--push", "{type"},
    };
    for (const auto& args : cases) {
        std::string error;
        // The first argument is printed so a failing case can be told apart.
        EXPECT_FALSE(HostOptions::parse(args, error).has_value()) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// Each test starts from a fully reset platform with the test app registered, and the default home
// set inside a temporary directory. Nothing written in one test reaches the next.
class ApplicationMainTest : public ::testing::Test {
public:
    void SetUp() override {
        PlatformReset::resetAll();
        hosttest::registerApp();
        Paths::setHome(dir.file("default-home"));
    }
    void TearDown() override {
        PlatformReset::resetAll();
    }
    // Puts "zantor" in front as the program name, so the options start at argv[1] the way a shell
    // passes them.
    int runMain(std::vector<std::string> args) {
        args.insert(args.begin(), "zantor");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        return ApplicationMain(static_cast<int>(argv.size()), argv.data(),
                               hosttest::kDelegateClass);
    }
    // Each call overwrites the same script.txt in the temp directory, so a test can write a new
    // script before each run.
    std::string writeScript(const std::string& text) {
        const std::string path = dir.file("script.txt");
        std::ofstream(path) << text;
        return path;
    }
    TempDir dir;
};

// One headless run must leave its effects behind. The home is the one given and has a Documents
// folder, the service and location are stored in settings, and the window has the given screen
// size. The shot is 640 by 1120, which is twice 320 by 560.
TEST_F(ApplicationMainTest, HeadlessRunSetsUpTheAppAndReturnsTheScriptsExitCode) {
    const std::string shot = dir.file("shot.png");
    const std::string script =
        writeScript("expect Welcome\ntap Go\nsettle\nexpect Second page\nshot " + shot + "\n");
    const std::string home = dir.file("home");
    EXPECT_EQ(runMain({"--headless", "--home", home, "--script", script, "--service",
                       "http://127.0.0.1:9/", "--location", "31.2,121.5", "--screen", "320x560"}),
              0);
    EXPECT_EQ(Paths::home(), home);
    EXPECT_TRUE(Paths::exists(home + "/Documents"));
    EXPECT_EQ(Settings::get("service", ""), "http://127.0.0.1:9/");
    EXPECT_EQ(Settings::get("location", ""), "31.2,121.5");
    EXPECT_EQ(Window::screenSize(), (Size{320, 560}));
    cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), 640);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1120);
    cairo_surface_destroy(png);
    // The app is gone before the process ends, while the run loop still exists.
    EXPECT_EQ(Application::shared().delegate(), nullptr);
    EXPECT_EQ(Application::shared().keyWindow(), nullptr);

    // The manual clock starts at the wall-clock time, so dates read right.
    const double wall =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_TRUE(RunLoop::main().isManualClock());
    // A 60-second allowance is enough to prove the clock was seeded from the wall clock rather
    // than starting at zero.
    EXPECT_NEAR(RunLoop::main().now(), wall, 60);
}

// The same script passes with --push and fails with 1 without it. So the text comes only from
// being launched through the notification, and nothing of it is kept in the home between runs.
TEST_F(ApplicationMainTest, PushLaunchesTheAppFromTheNotificationBeforeTheFirstScreenLoads) {
    const std::string home = dir.file("home");
    EXPECT_EQ(runMain({"--headless", "--home", home, "--push", R"({"type": "sysmsg"})", "--script",
                       writeScript("expect Launched from sysmsg\n")}),
              0);
    EXPECT_EQ(runMain({"--headless", "--home", home, "--script",
                       writeScript("expect Launched from sysmsg\n")}),
              1);
}

// A failed expect gives 1. An unknown command ("jump"), a script file that does not exist and an
// unknown option all give 2. --help gives 0 and needs no other options.
TEST_F(ApplicationMainTest, ExitCodesForFailedChecksAndBadCommandLines) {
    const std::string home = dir.file("home");
    EXPECT_EQ(runMain({"--headless", "--home", home, "--script", writeScript("expect Gone\n")}), 1);
    EXPECT_EQ(runMain({"--headless", "--home", home, "--script", writeScript("jump\n")}), 2);
    EXPECT_EQ(runMain({"--headless", "--home", home, "--script", dir.file("none.txt")}), 2);
    EXPECT_EQ(runMain({"--headless", "--bogus"}), 2);
    EXPECT_EQ(runMain({"--help"}), 0);
}

// Builds argv itself instead of using runMain, so that a delegate class name that was never
// registered can be passed.
TEST_F(ApplicationMainTest, UnknownDelegateClassIsAnError) {
    std::vector<std::string> args = {"zantor",         "--headless", "--home",
                                     dir.file("home"), "--script",   writeScript("settle\n")};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    EXPECT_EQ(ApplicationMain(static_cast<int>(argv.size()), argv.data(), "NoSuchDelegate"), 2);
}

}  // namespace
