#include <gtest/gtest.h>

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/platform/foundation/TempHome.h"

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { defaults.reload(); }
    void TearDown() override { defaults.reload(); }

    TempHome home;
    UserDefaults& defaults = UserDefaults::standard();
};

TEST_F(UserDefaultsTest, EveryChangeIsOnDiskAtOnce) {
    defaults.setObject("lat", Value("31.171558"));
    defaults.setBool("isnew", true);
    const std::string path = home.path() + "/Library/Preferences/defaults.plist";
    EXPECT_EQ(defaults.path(), path);
    const Value onDisk = PropertyList::read(path);
    EXPECT_EQ(onDisk["lat"], Value("31.171558"));
    EXPECT_EQ(onDisk["isnew"], Value(true));

    defaults.removeObject("lat");
    EXPECT_FALSE(PropertyList::read(path).contains("lat"));
}

TEST_F(UserDefaultsTest, AStoredValueAndAnInStepSynchronizeWriteNothing) {
    const std::string path = defaults.path();
    defaults.setObject("version", Value("1.0"));
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_TRUE(Paths::removeFile(path));  // shows whether anything writes again

    defaults.setObject("version", Value("1.0"));
    EXPECT_TRUE(defaults.synchronize());
    defaults.removeObject("absent");
    EXPECT_FALSE(Paths::exists(path));

    const struct {
        const char* name;
        Value value;
    } changes[] = {{"another text", Value("1.1")},
                   {"same number, other type", Value(1.0)},
                   {"integer after real", Value(1)}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        defaults.setObject("version", change.value);
        ASSERT_TRUE(Paths::exists(path));
        EXPECT_EQ(PropertyList::read(path)["version"].type(), change.value.type());
        ASSERT_TRUE(Paths::removeFile(path));
    }
}

TEST_F(UserDefaultsTest, ValuesSurviveAReload) {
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
    defaults.setObject("istop", Value());
    EXPECT_TRUE(defaults.objectForKey("istop").isMissing());
}

TEST_F(UserDefaultsTest, FollowsAHomeChange) {
    defaults.setObject("city", Value("first"));
    {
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
    defaults.setObject("cityStr", Value::null());
    defaults.setObject("answer", Value::dictionary({{"avatar", Value::null()}}));
    EXPECT_EQ(defaults.objectForKey("cityStr"), Value("ok"));
    EXPECT_TRUE(defaults.objectForKey("answer").isMissing());
    defaults.reload();
    EXPECT_EQ(defaults.objectForKey("cityStr"), Value("ok"));
}

TEST_F(UserDefaultsTest, ACorruptFileStartsEmptyAndIsReplaced) {
    ASSERT_TRUE(Paths::writeFileAtomically(defaults.path(), "not a property list"));
    defaults.reload();
    EXPECT_TRUE(defaults.objectForKey("version").isMissing());
    defaults.setObject("version", Value("1.0.0"));
    EXPECT_EQ(PropertyList::read(defaults.path())["version"], Value("1.0.0"));
}

}  // namespace
