#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "tests/platform/foundation/TempHome.h"
#include "tests/platform/host/AppProgram.h"
#include "tests/support/FakeWebService.h"

namespace {

// One headless run of the app's program, with the dynamic loader's own record of
// the files it opens and the symbols it binds (LD_DEBUG=files,bindings) split
// where control passes to the program.
class HeadlessLaunchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FakeWebService service;
        TempDir dir;
        {
            std::ofstream script(dir.file("script.txt"));
            script << "settle\n";
        }
        s_run = std::make_unique<AppProgramRun>(runAppProgram(
            {"--headless", "--script", dir.file("script.txt"), "--home", dir.file("home"),
             "--service", service.baseUrl(), "--location", "off", "--chat", "127.0.0.1:1"},
            {"LD_DEBUG=files,bindings", "ASAN_OPTIONS=detect_leaks=0"}, dir.file("errors.txt")));
    }
    static void TearDownTestSuite() { s_run.reset(); }

    // The run went through, and the loader's record names what it loaded before main().
    void SetUp() override {
        ASSERT_EQ(run().status, 0) << run().errors;
        ASSERT_NE(beforeMain().find("file=libcairo"), std::string::npos)
            << "no record of the libraries loaded:\n"
            << run().errors.substr(0, 2000);
    }

    static const AppProgramRun& run() { return *s_run; }
    // What was loaded before main(): the program's needed libraries and theirs.
    static std::string beforeMain() {
        return run().errors.substr(0, run().errors.find("transferring control:"));
    }
    static std::string afterMain() {
        const auto split = run().errors.find("transferring control:");
        return split == std::string::npos ? std::string() : run().errors.substr(split);
    }

private:
    static inline std::unique_ptr<AppProgramRun> s_run;
};

// A headless run that plays no film loads neither the window module with SDL nor
// the film decoder with the codecs.
TEST_F(HeadlessLaunchTest, LoadsNeitherTheWindowNorTheFilmDecoder) {
    for (const char* library : {"libSDL2", "zantor-window", "libavcodec", "zantor-media"})
        EXPECT_EQ(run().errors.find(library), std::string::npos) << library;
}

// libcurl is linked: it is there before the program runs, not loaded again after.
TEST_F(HeadlessLaunchTest, LinksLibcurl) {
    EXPECT_NE(beforeMain().find("file=libcurl.so.4"), std::string::npos);
    EXPECT_EQ(afterMain().find("file=libcurl"), std::string::npos);
}

// Nothing of the chat's libstrophe (with OpenSSL) runs before the first chat
// connect, which a launch without a signed-in member never makes: none of its
// functions is bound once the program runs.
TEST_F(HeadlessLaunchTest, CallsNoChatLibraryWithoutAChatConnect) {
    ASSERT_NE(afterMain().find("normal symbol `"), std::string::npos) << "no record of bindings";
    EXPECT_EQ(afterMain().find("symbol `xmpp_"), std::string::npos);
}

// Pictures other than PNG need gdk-pixbuf: the program links it, so it is there
// before the first picture.
TEST_F(HeadlessLaunchTest, LinksThePictureLibrary) {
    EXPECT_NE(beforeMain().find("file=libgdk_pixbuf"), std::string::npos);
}

}  // namespace
