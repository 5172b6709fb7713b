#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestFolder.h"

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The same case run in two processes at once (ctest -j): each writes in a folder of
// its own, and the one that ends first takes only its own files with it.
TEST(TestFolderTest, TheSameCaseInTwoProcessesKeepsItsFilesApart) {
    TestFolder mine("case");
    ASSERT_FALSE(mine.path().empty());
    std::ofstream(mine.file("frame.png")) << "mine";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        {
            TestFolder theirs("case");
            std::ofstream(theirs.file("frame.png")) << "theirs";
            [[maybe_unused]] const ssize_t written =
                write(pipeEnds[1], theirs.path().data(), theirs.path().size());
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string theirs;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        theirs.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));

    EXPECT_NE(theirs, mine.path());
    EXPECT_NE(mine.path().find("-" + std::to_string(getpid()) + "-"), std::string::npos)
        << "the process is named in its folder";
    EXPECT_FALSE(std::filesystem::exists(theirs)) << "gone with the other process's case";
    EXPECT_EQ(contentOf(mine.file("frame.png")), "mine");
}

}  // namespace
