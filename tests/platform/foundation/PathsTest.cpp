/*
 * Tests Paths, which keeps the app's folders under one home directory and writes files atomically,
 * and Bundle, which finds read-only resources under a resources directory. setHome trims the path,
 * creates Documents, Library/Caches and Library/Preferences with owner-only mode, and falls back
 * to the environment when given an empty string. writeFileAtomically writes a temporary file
 * beside the target and renames it over the target, and removeInterruptedWrites deletes the
 * temporaries that were left behind. TempDir and TempHome give each test its own scratch folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "tests/platform/foundation/TempHome.h"

namespace {

// Keeps only the permission bits. If stat fails, info stays zeroed and the result is 0.
unsigned fileMode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

bool isDirectory(const std::string& path) {
    return std::filesystem::is_directory(path);
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Records whether the variable existed at all, because an unset variable and an empty one have
    // to be restored differently.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = m_had ? old : "";
        ::setenv(name, value.c_str(), 1);
    }
    // Puts back the earlier value, or removes the variable if it was not set before.
    ~ScopedEnv() {
        if (m_had) {
            ::setenv(m_name, m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(Paths, SetHomeCreatesTheStandardFolders) {
    TempDir dir;
    // Trailing slashes, including a doubled one, are dropped from the stored home.
    Paths::setHome(dir.path() + "/app//");
    EXPECT_EQ(Paths::home(), dir.path() + "/app");
    EXPECT_TRUE(isDirectory(Paths::documents()));
    EXPECT_TRUE(isDirectory(Paths::caches()));
    // Preferences has no accessor of its own, so it is reached through library().
    EXPECT_TRUE(isDirectory(Paths::library() + "/Preferences"));
    EXPECT_EQ(Paths::documents(), dir.path() + "/app/Documents");
    EXPECT_EQ(Paths::caches(), dir.path() + "/app/Library/Caches");
}

// The folders are created first with mode 0755, so setHome must tighten folders that already
// exist, not only the ones it creates.
TEST(Paths, HomeFoldersAreOwnerOnlyEvenWhenMadeOpenBefore) {
    TempDir dir;
    const std::string home = dir.path() + "/app";
    const std::vector<std::string> folders = {home, home + "/Documents", home + "/Library",
                                              home + "/Library/Caches",
                                              home + "/Library/Preferences"};
    for (const auto& folder : folders) {
        // create_directories returns false for a folder that already exists, hence the isDirectory
        // fallback.
        ASSERT_TRUE(std::filesystem::create_directories(folder) || isDirectory(folder));
        ::chmod(folder.c_str(), 0755);
    }
    Paths::setHome(home);
    for (const auto& folder : folders) {
        EXPECT_EQ(fileMode(folder), 0700u) << folder;
    }
    // makeDirectories gives every level it creates mode 0700, both Images and Images/small.
    ASSERT_TRUE(Paths::makeDirectories(Paths::caches() + "/Images/small"));
    EXPECT_EQ(fileMode(Paths::caches() + "/Images"), 0700u);
    EXPECT_EQ(fileMode(Paths::caches() + "/Images/small"), 0700u);
}

TEST(Paths, InHomeJoinsWithOneSlash) {
    TempHome home;
    // A relative path with or without a leading slash joins the home with exactly one slash, and
    // an empty one gives the home itself.
    const struct {
        const char* relative;
        std::string expected;
    } cases[] = {
        {"/Documents/info.plist", home.path() + "/Documents/info.plist"},
        {"Documents/info.plist", home.path() + "/Documents/info.plist"},
        {"", home.path()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Paths::inHome(c.relative), c.expected) << c.relative;
    }
}

TEST(Paths, DefaultHomeComesFromTheEnvironment) {
    TempDir dir;
    {
        const ScopedEnv zantorHome("ZANTOR_HOME", dir.path() + "/explicit");
        // An empty argument makes setHome take the home from the variable set just above and
        // create the standard folders there.
        Paths::setHome("");
        EXPECT_EQ(Paths::home(), dir.path() + "/explicit");
        EXPECT_TRUE(isDirectory(dir.path() + "/explicit/Documents"));
    }
    {
        // A variable set to empty counts as absent, so the home comes from HOME with the fixed
        // suffix checked below.
        const ScopedEnv noZantorHome("ZANTOR_HOME", "");
        const ScopedEnv userHome("HOME", dir.path());
        Paths::setHome("");
        EXPECT_EQ(Paths::home(), dir.path() + "/.local/share/zantor");
    }
    // Leaves the home at a named folder instead of the one derived from the temporary environment.
    Paths::setHome(dir.path() + "/after");
}

TEST(Paths, WriteFileAtomicallyReplacesWithTheMode) {
    TempDir dir;
    const std::string path = dir.file("secret");
    ASSERT_TRUE(Paths::writeFileAtomically(path, "one"));
    // With no mode given, the file gets 0600.
    EXPECT_EQ(fileMode(path), 0600u) << "owner-only unless asked";
    // The contents are nine bytes with a NUL inside, so writing and reading must go by size rather
    // than stop at the first zero byte.
    ASSERT_TRUE(Paths::writeFileAtomically(path, std::string("two\0bytes", 9), 0640));
    EXPECT_EQ(fileMode(path), 0640u);
    std::string contents;
    ASSERT_TRUE(Paths::readFile(path, contents));
    EXPECT_EQ(contents, std::string("two\0bytes", 9));
    // A write that does not wait for the disk replaces the file all the same.
    ASSERT_TRUE(Paths::writeFileAtomically(path, "three", Paths::kOwnerOnlyFile,
                                           Paths::Durability::Unsynced));
    ASSERT_TRUE(Paths::readFile(path, contents));
    EXPECT_EQ(contents, "three");
    // Exactly one entry remains, so none of the three replacements left a temporary file beside
    // the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(Paths, FailuresAreReported) {
    TempDir dir;
    std::string contents = "kept";
    // A failed read leaves the output string as it was.
    EXPECT_FALSE(Paths::readFile(dir.file("absent"), contents));
    EXPECT_EQ(contents, "kept");
    // writeFileAtomically does not create missing parent folders.
    EXPECT_FALSE(Paths::writeFileAtomically(dir.file("no/such/folder/file"), "x"));
    EXPECT_FALSE(Paths::removeFile(dir.file("absent")));
    EXPECT_FALSE(Paths::exists(dir.file("absent")));
}

// Sorted so that comparisons do not depend on the order in which the directory is listed.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A write whose rename fails (a folder stands at the path) leaves no copy of the
// contents beside it.
TEST(Paths, AFailedRenameLeavesNoTemporaryFile) {
    for (const auto durability : {Paths::Durability::Synced, Paths::Durability::Unsynced}) {
        TempDir dir;
        // A non-empty folder stands at the target, so the final rename fails in both durability
        // modes.
        ASSERT_TRUE(Paths::makeDirectories(dir.file("record/inside")));
        EXPECT_FALSE(Paths::writeFileAtomically(dir.file("record"), "token", Paths::kOwnerOnlyFile,
                                                durability));
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"record"});
    }
}

// mkstemp names its files with six letters or digits; a name whose last six
// characters hold anything else is someone else's file.
TEST(Paths, RemovesTheTemporaryFilesOfInterruptedWritesOnly) {
    TempDir dir;
    // mkstemp swaps the six X's for letters or digits, so each of these twenty files carries the
    // name an interrupted write would leave.
    for (int i = 0; i < 20; ++i) {
        std::string temp = dir.file("info.plist.tmp.XXXXXX");
        const int fd = ::mkstemp(temp.data());
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // Each kept name breaks the temporary pattern: punctuation or a space among the last six
    // characters, a suffix shorter than six, a different layout, or nothing before ".tmp.".
    const std::vector<std::string> kept = {
        "info.plist",
        "info.plist.tmp.ab-c.d",
        "info.plist.tmp.Ab12C!",
        "info.plist.tmp.a_b~cd",
        "info.plist.tmp.%2Fabc",
        "info.plist.tmp. ab12c",
        "info.plist.tmp.short",
        "notes.tmp.txt",
        ".tmp.abcdef",
    };
    for (const auto& name : kept) {
        // These go through writeFileAtomically as well, so its own temporaries must already be
        // gone for the final listing to match.
        ASSERT_TRUE(Paths::writeFileAtomically(dir.file(name), "kept"));
    }

    Paths::removeInterruptedWrites(dir.path());

    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
}

TEST(Paths, MakesAndRemovesNestedFolders) {
    TempDir dir;
    const std::string nested = dir.file("Library/Caches/Images");
    ASSERT_TRUE(Paths::makeDirectories(nested));
    // Making a folder that already exists succeeds.
    EXPECT_TRUE(Paths::makeDirectories(nested));
    ASSERT_TRUE(Paths::writeFileAtomically(nested + "/a.png", "x"));
    // Fails because a regular file stands in the middle of the path.
    EXPECT_FALSE(Paths::makeDirectories(nested + "/a.png/below"));
    // removeFile removes a folder together with everything inside it.
    EXPECT_TRUE(Paths::removeFile(dir.file("Library")));
    EXPECT_FALSE(Paths::exists(nested));
}

class BundleTest : public ::testing::Test {
protected:
    // Builds a small resource tree in which each file holds its own relative path, then points
    // Bundle at it; TearDown restores the earlier directory.
    void SetUp() override {
        m_saved = Bundle::resourcesDir();
        for (const char* file :
             {"images/back.png", "images/back@2x.png", "images/chat@2x.png", "guide/guide1.png",
              "html/about.html", "add.plist", "config.json"}) {
            const std::string path = resources.file(file);
            Paths::makeDirectories(std::filesystem::path(path).parent_path().string());
            ASSERT_TRUE(Paths::writeFileAtomically(path, file));
        }
        // A folder named like an image, so lookups must skip directories.
        Paths::makeDirectories(resources.file("images/folder.png"));
        Bundle::setResourcesDir(resources.path());
    }
    void TearDown() override { Bundle::setResourcesDir(m_saved); }

    TempDir resources;

private:
    std::string m_saved;
};

TEST_F(BundleTest, FindsResourcesByNameAndType) {
    const std::string root = resources.path();
    const struct {
        const char* name;
        const char* type;
        std::string expected;
    } cases[] = {
        {"back", "png", root + "/images/back.png"},
        {"back.png", "", root + "/images/back.png"},
        {"back", "", root + "/images/back.png"},
        {"chat", "png", root + "/images/chat@2x.png"},
        {"chat@2x", "", root + "/images/chat@2x.png"},
        {"guide1", "png", root + "/guide/guide1.png"},
        {"about", "html", root + "/html/about.html"},
        {"add", "plist", root + "/add.plist"},
        {"add", "", root + "/add.plist"},
        {"config.json", "", root + "/config.json"},
        {"missing", "png", ""},
        {"folder", "png", ""},
        {"", "", ""},
        {"../add", "plist", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bundle::pathForResource(c.name, c.type), c.expected) << c.name << "." << c.type;
    }
}

TEST_F(BundleTest, InfoValuesComeFromTheBundleInfoPlist) {
    // The test tree has no info plist, so the version stays empty until the resources point at the
    // source tree.
    EXPECT_EQ(Bundle::version(), "");
    Bundle::setResourcesDir(ZANTOR_SOURCE_RESOURCES);
    EXPECT_EQ(Bundle::version(), "1.0.0");
    EXPECT_EQ(Bundle::infoValue("CFBundleIdentifier"), "com.zantor.app");
    EXPECT_EQ(Bundle::infoValue("CFBundleShortVersionString"), "1.0.0");
    EXPECT_EQ(Bundle::infoValue("NoSuchKey"), "");
}

TEST(BundleDefault, ComesFromTheEnvironmentFirst) {
    const std::string saved = Bundle::resourcesDir();
    TempDir dir;
    {
        // The environment variable wins while it is set; once the scope ends, an empty argument
        // falls back to the compiled-in source resources path.
        const ScopedEnv env("ZANTOR_RESOURCES", dir.path());
        Bundle::setResourcesDir("");
        EXPECT_EQ(Bundle::resourcesDir(), dir.path());
    }
    Bundle::setResourcesDir("");
    EXPECT_EQ(Bundle::resourcesDir(), ZANTOR_SOURCE_RESOURCES);
    Bundle::setResourcesDir(saved);
}

}  // namespace
