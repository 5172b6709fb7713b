/*
 * Tests the account record file and the helpers around it. AccountRecord writes whole records and
 * reads them. OVUtils::setPlistWithObject changes one key, but only when a readable record already
 * exists. Unreadable files count as missing and are left untouched. The tests also cover
 * owner-only file modes, text forms of values, the friend list file and the user-defaults
 * wrappers. Most tests first seed the 17 bootstrap keys as empty texts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/tools/ToolsTestApp.h"

namespace {

// The order matters: the bootstrap test expects keys() to return exactly this order.
const std::vector<std::string> kBootstrapKeys = {
    "my_face", "cellPhone", "token",         "passWord", "memberId", "isON",
    "name",    "sex",       "place",         "sign",     "realName", "cardId",
    "qq",      "ease",      "lastAttenDate", "lon",      "lat"};

void writeBootstrapRecord() {
    AccountRecord::Entries entries;
    for (const auto& key : kBootstrapKeys) {
        entries.emplace_back(key, "");
    }
    // A failed write returns only from this helper, and callers go on to their own checks.
    ASSERT_TRUE(AccountRecord::writeWhole(entries));
}

// The mode is 0 when stat fails, so a missing file never matches 0600.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return 0;
    }
    // The mask keeps only the permission bits. For example, a regular file with st_mode 0100600
    // gives 0600.
    return info.st_mode & 0777;
}

void writeRaw(const std::string& path, const std::string& contents) {
    ASSERT_TRUE(Paths::writeFileAtomically(path, contents));
}

}  // namespace

class AccountRecordTest : public ToolsTestApp {};

TEST_F(AccountRecordTest, BootstrapWriteKeepsKeysInOrderAsEmptyTexts) {
    writeBootstrapRecord();
    const Value record = AccountRecord::read();
    ASSERT_TRUE(record.isDictionary());
    EXPECT_EQ(record.keys(), kBootstrapKeys);
    for (const auto& key : kBootstrapKeys) {
        EXPECT_EQ(record[key], Value("")) << key;
    }
    for (const char* absent : {"rcToken", "avatar", "description", "birthday", "authState"}) {
        EXPECT_TRUE(AccountRecord::value(absent).isMissing()) << absent;
    }
    // With every key an empty text, the record does not count as signed in.
    EXPECT_FALSE(AccountRecord::isSignedIn());
}

TEST_F(AccountRecordTest, WholeWriteReplacesTheOldRecord) {
    writeBootstrapRecord();
    // The old 17 keys are gone. isON "ON" makes the record signed in, and the number 42 reads back
    // as "42".
    ASSERT_TRUE(AccountRecord::writeWhole({{"isON", "ON"}, {"memberId", 42}, {"name", nullptr}}));
    const Value record = AccountRecord::read();
    EXPECT_EQ(record.keys(), (std::vector<std::string>{"isON", "memberId", "name"}));
    EXPECT_TRUE(AccountRecord::isSignedIn());
    EXPECT_EQ(AccountRecord::text("memberId"), "42");
    EXPECT_EQ(record["name"], Value(""));  // a null is stored as the empty text
    EXPECT_EQ(AccountRecord::text("lat"), "");
}

TEST_F(AccountRecordTest, SingleKeyWriteChangesOnlyThatKey) {
    writeBootstrapRecord();
    EXPECT_TRUE(OVUtils::setPlistWithObject("121.473701", "lon"));
    // A byte value is stored as data, and bytes() reads it back unchanged.
    EXPECT_TRUE(OVUtils::setPlistWithObject(Value::data({0xff, 0xd8}), "my_face"));
    EXPECT_TRUE(OVUtils::setPlistWithObject("1", "authState"));
    EXPECT_TRUE(OVUtils::setPlistWithObject(Value::null(), "name"));

    const Value record = AccountRecord::read();
    EXPECT_EQ(record["lon"], Value("121.473701"));
    EXPECT_EQ(record["my_face"].bytes(), (Bytes{0xff, 0xd8}));
    EXPECT_EQ(record["name"], Value(""));
    // The record grows by one key to 18, since authState was not among the bootstrap keys.
    EXPECT_EQ(record.keys().back(), "authState");  // a new key goes last
    EXPECT_EQ(record.size(), kBootstrapKeys.size() + 1);
}

TEST_F(AccountRecordTest, SingleKeyWriteWithoutRecordWritesNothing) {
    // With no record file the write fails and creates no file.
    EXPECT_FALSE(OVUtils::setPlistWithObject("ON", "isON"));
    EXPECT_FALSE(Paths::exists(AccountRecord::path()));
    EXPECT_TRUE(AccountRecord::read().isMissing());
    EXPECT_TRUE(AccountRecord::value("isON").isMissing());
    EXPECT_EQ(AccountRecord::text("isON"), "");
}

TEST_F(AccountRecordTest, UnreadableRecordCountsAsMissing) {
    const std::string path = AccountRecord::path();
    const std::vector<std::pair<const char*, std::function<void()>>> corruptions = {
        {"not a plist", [&] { writeRaw(path, "this is not a property list"); }},
        {"empty file", [&] { writeRaw(path, ""); }},
        {"an array", [&] { ASSERT_TRUE(PropertyList::write(path, Value::array({"ON"}))); }},
        {"a string", [&] { ASSERT_TRUE(PropertyList::write(path, Value("ON"))); }},
    };
    for (const auto& [what, corrupt] : corruptions) {
        // Each corruption overwrites the file left by the one before.
        corrupt();
        std::string before;
        ASSERT_TRUE(Paths::readFile(path, before));
        EXPECT_TRUE(AccountRecord::read().isMissing()) << what;
        EXPECT_FALSE(AccountRecord::isSignedIn()) << what;
        EXPECT_FALSE(OVUtils::setPlistWithObject("ON", "isON")) << what;
        std::string after;
        ASSERT_TRUE(Paths::readFile(path, after));
        EXPECT_EQ(after, before) << what << ": the file must be left alone";
    }
}

TEST_F(AccountRecordTest, FilesAreOwnerOnly) {
    ::chmod(Paths::documents().c_str(), 0755);
    writeBootstrapRecord();
    EXPECT_EQ(modeOf(AccountRecord::path()), 0600u);
    EXPECT_EQ(modeOf(Paths::documents()), 0700u);
    ASSERT_TRUE(OVUtils::setPlistWithObject("secret", "passWord"));
    EXPECT_EQ(modeOf(AccountRecord::path()), 0600u);
    ASSERT_TRUE(FriendListFile::write(Value::array({Value::dictionary({{"memberId", 7}})})));
    EXPECT_EQ(modeOf(FriendListFile::path()), 0600u);
}

TEST_F(AccountRecordTest, TextFormsOfValues) {
    ASSERT_TRUE(AccountRecord::writeWhole(
        {{"s", "text"}, {"i", 7}, {"r", 1.5}, {"d", Value::data({1})}, {"e", ""}}));
    EXPECT_EQ(AccountRecord::text("s"), "text");
    EXPECT_EQ(AccountRecord::text("i"), "7");
    EXPECT_EQ(AccountRecord::text("r"), "1.5");
    // A data value has no text form, so it reads as "".
    EXPECT_EQ(AccountRecord::text("d"), "");
    EXPECT_EQ(AccountRecord::text("e"), "");
    EXPECT_EQ(AccountRecord::text("absent"), "");
}

TEST_F(AccountRecordTest, FriendListKeepsOldFileOnBadInput) {
    const Value friends = Value::array({Value::dictionary({{"memberId", "7"}, {"nickname", "Bo"}}),
                                        Value::dictionary({{"memberId", 8}, {"avatarUrl", ""}})});
    ASSERT_TRUE(FriendListFile::write(friends));
    EXPECT_EQ(FriendListFile::read(), friends);

    // Input that is not an array, and an empty Value, are both rejected, and the stored list
    // stays.
    EXPECT_FALSE(FriendListFile::write(Value::dictionary({{"data", "x"}})));
    EXPECT_FALSE(FriendListFile::write(Value()));
    EXPECT_EQ(FriendListFile::read(), friends);
    ASSERT_TRUE(FriendListFile::write(Value::array({Value::null()})));
    EXPECT_EQ(FriendListFile::read(), Value::array({Value("")})) << "a null is the empty text";

    EXPECT_TRUE(FriendListFile::remove());
    EXPECT_TRUE(FriendListFile::read().isMissing());
    // Removing when no file exists still returns true.
    EXPECT_TRUE(FriendListFile::remove());  // nothing to remove is fine
}

TEST_F(AccountRecordTest, UserDefaultsWrappersWriteThrough) {
    OVUtils::setObject("yes", "isNotice");
    OVUtils::setBool(true, "istop");
    UserDefaults::standard().reload();  // what the file holds, not the memory copy
    EXPECT_EQ(OVUtils::objectForKey("isNotice"), Value("yes"));
    EXPECT_TRUE(OVUtils::objectForBool("istop"));
    // A bool key never set reads as false.
    EXPECT_FALSE(OVUtils::objectForBool("isnew"));
    EXPECT_TRUE(OVUtils::objectForKey("city").isMissing());
}
