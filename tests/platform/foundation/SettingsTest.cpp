/*
 * Checks the order Settings::get looks in: a value set through Settings::set, then the
 * ZANTOR_BASE_URL environment variable for the key "base.url", then the caller's default. Clearing
 * a set value falls back to the environment again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/Settings.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Unset on both ends so a value from the shell or an earlier case cannot change what get
    // returns.
    void SetUp() override { ::unsetenv("ZANTOR_BASE_URL"); }
    void TearDown() override {
        ::unsetenv("ZANTOR_BASE_URL");
        Settings::clearAll();
    }
};

TEST_F(SettingsTest, HostValueWinsOverEnvironmentOverDefault) {
    EXPECT_EQ(Settings::get("base.url", "http://default"), "http://default");
    ::setenv("ZANTOR_BASE_URL", "http://env", 1);
    EXPECT_EQ(Settings::get("base.url", "http://default"), "http://env");
    Settings::set("base.url", "http://flag");
    EXPECT_EQ(Settings::get("base.url", "http://default"), "http://flag");
    Settings::clear("base.url");
    EXPECT_EQ(Settings::get("base.url", "http://default"), "http://env");
}

TEST_F(SettingsTest, ClearAllForgetsHostValues) {
    Settings::set("a", "1");
    Settings::set("b", "2");
    Settings::clearAll();
    EXPECT_EQ(Settings::get("a", "x"), "x");
    EXPECT_EQ(Settings::get("b", "y"), "y");
}

}  // namespace
