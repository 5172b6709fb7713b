/*
 * Drives the shared UserDefaults through a temporary home and a manual run-loop clock. Changes are
 * readable at once, but they reach the property list file only after kWriteDelaySeconds of clock
 * time or on flush(). The cases also cover which changes count as writes, what survives a reload
 * and which values are refused. They show that the file follows a change of home and that a
 * corrupt file is replaced.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/platform/foundation/TempHome.h"

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // The manual clock lets the write delay pass only through advance(). reload() makes the shared
    // instance drop state from an earlier case and read the fresh home set by the member below.
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useManualClock();
        defaults.reload();
    }
    void TearDown() override { defaults.reload(); }

    // Declared before defaults, so the temporary home is in place before any reload reads from it.
    TempHome home;
    UserDefaults& defaults = UserDefaults::standard();
};

TEST_F(UserDefaultsTest, ChangesAreReadAtOnceAndWrittenTogetherAMomentLater) {
    defaults.setObject("lat", Value("31.171558"));
    defaults.setBool("isnew", true);
    EXPECT_EQ(defaults.objectForKey("lat"), Value("31.171558"));
    // synchronize() returns true without forcing the pending write: the file is still absent until
    // the delay passes.
    EXPECT_TRUE(defaults.synchronize());
    const std::string path = home.path() + "/Library/Preferences/defaults.plist";
    EXPECT_EQ(defaults.path(), path);
    EXPECT_FALSE(Paths::exists(path));

    // At 0.1 s before the first change's deadline, the new key is added to the pending write. The
    // file then appears 0.2 s later holding all three keys.
    RunLoop::main().advance(UserDefaults::kWriteDelaySeconds - 0.1);
    defaults.setObject("lon", Value("121.388820"));  // joins the write on its way
    EXPECT_FALSE(Paths::exists(path));
    RunLoop::main().advance(0.2);
    const Value onDisk = PropertyList::read(path);
    EXPECT_EQ(onDisk["lat"], Value("31.171558"));
    EXPECT_EQ(onDisk["isnew"], Value(true));
    EXPECT_EQ(onDisk["lon"], Value("121.388820"));

    defaults.removeObject("lat");
    EXPECT_TRUE(PropertyList::read(path).contains("lat"));
    // Removal waits for the delay like any change; flush() writes the pending state at once.
    EXPECT_TRUE(defaults.flush());
    EXPECT_FALSE(PropertyList::read(path).contains("lat"));
}

TEST_F(UserDefaultsTest, AStoredValueAndAnInStepSynchronizeWriteNothing) {
    const std::string path = defaults.path();
    defaults.setObject("version", Value("1.0"));
    ASSERT_TRUE(defaults.flush());
    // With the file gone, its reappearance shows whether any later step wrote.
    ASSERT_TRUE(Paths::removeFile(path));  // shows whether anything writes again

    // The same string value, and removing a key that is absent, are not changes, so neither the
    // delay nor flush() writes anything.
    defaults.setObject("version", Value("1.0"));
    EXPECT_TRUE(defaults.synchronize());
    defaults.removeObject("absent");
    RunLoop::main().advance(UserDefaults::kWriteDelaySeconds);
    EXPECT_TRUE(defaults.flush());
    EXPECT_FALSE(Paths::exists(path));

    // Each entry differs from the value stored before it only in its text, or only in its type
    // (string "1.1", then real 1.0, then integer 1). Each one must be written, with its type kept
    // on disk.
    const struct {
        const char* name;
        Value value;
    } changes[] = {{"another text", Value("1.1")},
                   {"same number, other type", Value(1.0)},
                   {"integer after real", Value(1)}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        defaults.setObject("version", change.value);
        RunLoop::main().advance(UserDefaults::kWriteDelaySeconds);
        ASSERT_TRUE(Paths::exists(path));
        EXPECT_EQ(PropertyList::read(path)["version"].type(), change.value.type());
        ASSERT_TRUE(Paths::removeFile(path));
    }
}

TEST_F(UserDefaultsTest, ValuesSurviveAReload) {
    // Non-ASCII text, an empty string and data bytes must all come back unchanged after a reload
    // from disk.
    defaults.setObject("province", Value("上海"));
    defaults.setObject("isNotice", Value(""));
    defaults.setObject("my_face", Value::data({1, 2, 3}));
    defaults.reload();
    EXPECT_EQ(defaults.objectForKey("province"), Value("上海"));
    EXPECT_EQ(defaults.objectForKey("isNotice"), Value(""));
    EXPECT_EQ(defaults.objectForKey("my_face"), Value::data({1, 2, 3}));
}

TEST_F(UserDefaultsTest, AbsentKeysReadMissingAndNo) {
    EXPECT_TRUE(defaults.objectForKey("never").isMissing());
    EXPECT_FALSE(defaults.boolForKey("never"));
    defaults.setBool("istop", false);
    EXPECT_EQ(defaults.objectForKey("istop"), Value(false));
    // Setting an empty Value removes the key, so it then reads as missing.
    defaults.setObject("istop", Value());
    EXPECT_TRUE(defaults.objectForKey("istop").isMissing());
}

TEST_F(UserDefaultsTest, FollowsAHomeChange) {
    defaults.setObject("city", Value("first"));
    {
        // A second home switches the file in use, so the first home's key is not seen; restoring
        // the home brings back its value.
        TempHome other;
        EXPECT_TRUE(defaults.objectForKey("city").isMissing());
        defaults.setObject("city", Value("second"));
        EXPECT_EQ(defaults.objectForKey("city"), Value("second"));
        Paths::setHome(home.path());
        EXPECT_EQ(defaults.objectForKey("city"), Value("first"));
    }
}

TEST_F(UserDefaultsTest, RefusesValuesAPropertyListCannotHold) {
    defaults.setObject("cityStr", Value("ok"));
    // A null, or a dictionary holding a null, is refused: the earlier "ok" stays, "answer" is
    // never stored, and the reload shows nothing bad was written.
    defaults.setObject("cityStr", Value::null());
    defaults.setObject("answer", Value::dictionary({{"avatar", Value::null()}}));
    EXPECT_EQ(defaults.objectForKey("cityStr"), Value("ok"));
    EXPECT_TRUE(defaults.objectForKey("answer").isMissing());
    defaults.reload();
    EXPECT_EQ(defaults.objectForKey("cityStr"), Value("ok"));
}

TEST_F(UserDefaultsTest, ACorruptFileStartsEmptyAndIsReplaced) {
    // Unreadable contents load as an empty store, and the next flush overwrites the file with a
    // valid property list.
    ASSERT_TRUE(Paths::writeFileAtomically(defaults.path(), "not a property list"));
    defaults.reload();
    EXPECT_TRUE(defaults.objectForKey("version").isMissing());
    defaults.setObject("version", Value("1.0.0"));
    EXPECT_TRUE(defaults.flush());
    EXPECT_EQ(PropertyList::read(defaults.path())["version"], Value("1.0.0"));
}

}  // namespace
