#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/foundation/TempHome.h"
#include "tests/platform/host/AppProgram.h"
#include "tests/support/FakeWebService.h"

namespace {

// A headless run of the app's program that plays no film loads neither the window
// module with SDL nor the film decoder with the codecs: the dynamic loader's own
// record of the files it opens names none of them.
TEST(HeadlessLaunchTest, LoadsNeitherTheWindowNorTheFilmDecoder) {
    FakeWebService service;
    TempDir dir;
    {
        std::ofstream script(dir.file("script.txt"));
        script << "settle\n";
    }
    const AppProgramRun run = runAppProgram(
        {"--headless", "--script", dir.file("script.txt"), "--home", dir.file("home"), "--service",
         service.baseUrl(), "--location", "off", "--chat", "127.0.0.1:1"},
        {"LD_DEBUG=files", "ASAN_OPTIONS=detect_leaks=0"}, dir.file("errors.txt"));
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_NE(run.errors.find("file=libcairo"), std::string::npos)
        << "no record of the libraries loaded:\n"
        << run.errors.substr(0, 2000);
    for (const char* library : {"libSDL2", "zantor-window", "libavcodec", "zantor-media"})
        EXPECT_EQ(run.errors.find(library), std::string::npos) << library;
}

}  // namespace
