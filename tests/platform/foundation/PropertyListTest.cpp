/*
 * Tests PropertyList, which converts Value trees to and from XML or binary property lists and
 * files. write serializes and replaces a file atomically, refusing any value canHold rejects, such
 * as null, missing, or the largest unsigned 64-bit integer. storable turns those values into empty
 * strings so that an answer can still be saved. read and parse give a missing Value for any input
 * that is not a sound property list, and round trips must keep dictionary key order and nesting.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "tests/platform/foundation/TempHome.h"
#include "tests/support/DamagedPlists.h"

namespace {

Value sampleRecord() {
    // Holds every kind a property list can store, including data with a zero byte and an empty
    // blob; "zeta" comes before "alpha" so that insertion order, not sorted order, is what must
    // survive.
    return Value::dictionary(
        {{"userId", Value("1024")},
         {"memberId", Value(77)},
         {"negative", Value(-5)},
         {"ratio", Value(0.25)},
         {"isON", Value(true)},
         {"my_face", Value::data({0x89, 'P', 'N', 'G', 0, 1, 2})},
         {"empty_face", Value::data({})},
         {"nickname", Value("战队队长")},
         {"friends", Value::array({Value::dictionary({{"memberId", Value("3")}}),
                                   Value::array({Value(1), Value("two")})})},
         {"zeta", Value("last")},
         {"alpha", Value("after zeta")}});
}

unsigned fileMode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Each round-trip test runs once per format, and the name generator labels the runs Xml and
// Binary.
class PropertyListRoundTrip : public ::testing::TestWithParam<PropertyList::Format> {};

TEST_P(PropertyListRoundTrip, KeepsEveryKindOrderAndNesting) {
    TempDir dir;
    const std::string path = dir.file("info.plist");
    const Value record = sampleRecord();
    ASSERT_TRUE(PropertyList::write(path, record, GetParam()));
    const Value back = PropertyList::read(path);
    EXPECT_EQ(back, record);
    // Key order is compared on its own, in addition to value equality.
    EXPECT_EQ(back.keys(), record.keys());
    EXPECT_TRUE(back["my_face"].isData());
    EXPECT_TRUE(back["empty_face"].isData());
    EXPECT_EQ(back["negative"].integerValue(), -5);
}

TEST_P(PropertyListRoundTrip, WritesAnArrayRoot) {
    const Value list = Value::array({Value::dictionary({{"name", Value("上海")}}), Value(3.5)});
    // An array at the root, holding non-ASCII text and a real, round-trips through memory without
    // a file.
    EXPECT_EQ(PropertyList::parse(PropertyList::serialize(list, GetParam())), list);
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyListRoundTrip,
                         ::testing::Values(PropertyList::Format::Xml, PropertyList::Format::Binary),
                         [](const auto& info) {
                             return info.param == PropertyList::Format::Xml ? std::string("Xml")
                                                                            : std::string("Binary");
                         });

TEST(PropertyListFiles, BinaryFilesStartWithTheBinaryMagic) {
    const Bytes bytes =
        PropertyList::serialize(Value::dictionary({{"a", Value(1)}}), PropertyList::Format::Binary);
    ASSERT_GE(bytes.size(), 6u);
    // A binary plist begins with the six bytes "bplist".
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "bplist");
}

TEST(PropertyListFiles, ValueWithNullInsideLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("info.plist");
    ASSERT_TRUE(PropertyList::write(path, sampleRecord()));
    std::string before;
    ASSERT_TRUE(Paths::readFile(path, before));

    Value withNull = sampleRecord();
    // A single null two levels down is enough for the whole value to be refused.
    withNull.set("friends", Value::array({Value::dictionary({{"avatar", Value::null()}})}));
    const Value tooLarge = Value::array({Value(18446744073709551615ull)});
    // Each refused value makes write fail without touching the file, and makes serialize return no
    // bytes.
    for (const Value& bad : {withNull, Value::null(), Value(), tooLarge}) {
        EXPECT_FALSE(PropertyList::canHold(bad));
        EXPECT_FALSE(PropertyList::write(path, bad));
        EXPECT_TRUE(PropertyList::serialize(bad).empty());
    }
    std::string after;
    ASSERT_TRUE(Paths::readFile(path, after));
    // The file is byte-for-byte what the first write left.
    EXPECT_EQ(after, before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left behind";
}

TEST(PropertyListFiles, StorableFormReplacesWhatAPlistCannotHoldAtEveryDepth) {
    Value answer = sampleRecord();
    answer.set("friends",
               Value::array({Value::dictionary({{"avatarUrl", Value::null()},
                                                {"tags", Value::array({Value::null(), Value(1)})}}),
                             Value::null(), Value(18446744073709551615ull)}));
    answer.set("nickname", Value::null());
    const Value stored = PropertyList::storable(answer);
    EXPECT_TRUE(PropertyList::canHold(stored));
    EXPECT_EQ(stored.keys(), answer.keys());
    // A top-level null becomes an empty string under the same key.
    EXPECT_EQ(stored["nickname"], Value(""));
    // Nulls inside arrays and dictionaries, and the too-large unsigned, each become "" in place,
    // so array lengths and key sets are unchanged.
    EXPECT_EQ(stored["friends"],
              Value::array({Value::dictionary({{"avatarUrl", Value("")},
                                               {"tags", Value::array({Value(""), Value(1)})}}),
                            Value(""), Value("")}));
    EXPECT_EQ(stored["my_face"], answer["my_face"]);
    // A value that can already be held comes back unchanged.
    EXPECT_EQ(PropertyList::storable(sampleRecord()), sampleRecord());
    // Even a missing Value becomes an empty string.
    EXPECT_EQ(PropertyList::storable(Value()), Value(""));
}

TEST(PropertyListFiles, DamagedFilesReadAsMissing) {
    // Each damaged input, built by DamagedPlists, must read as missing: NUL characters in keys,
    // nesting 100000 or 200000 levels deep, a self-referencing array, a reference past the object
    // table, and a cut-short file.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"UTF-16 key holding U+0000", DamagedPlists::utf16KeyWithNul()},
        {"ASCII key holding NUL", DamagedPlists::dictionaryWithKey(std::string("\x53"
                                                                               "a\0b",
                                                                               4))},
        {"XML key holding NUL", DamagedPlists::xmlKeyWithNul()},
        {"binary nested too deep", DamagedPlists::nestedBinary(100000)},
        {"binary nested in a loop", DamagedPlists::binary({"\xA1" + DamagedPlists::ref(0)})},
        {"XML nested too deep", DamagedPlists::nestedXml(200000)},
        {"reference past the objects", DamagedPlists::binary({"\xA1" + DamagedPlists::ref(7)})},
        {"truncated", DamagedPlists::utf16KeyWithNul().substr(0, 20)},
    };
    TempDir dir;
    for (const auto& [name, contents] : cases) {
        ASSERT_TRUE(Paths::writeFileAtomically(dir.file("damaged.plist"), contents));
        EXPECT_TRUE(PropertyList::read(dir.file("damaged.plist")).isMissing()) << name;
    }
    // Sound inputs built the same way still parse, so the checks reject only the damage itself.
    const Value sound = Value::dictionary({{"a", Value("x")}});
    EXPECT_EQ(PropertyList::parse(PropertyList::serialize(sound, PropertyList::Format::Binary)),
              sound);
    const std::string clean =
        DamagedPlists::dictionaryWithKey(std::string("\x62\x00\x61\x00"
                                                     "b",
                                                     5));
    EXPECT_EQ(PropertyList::parse(Bytes(clean.begin(), clean.end())),
              Value::dictionary({{"ab", Value("x")}}));
    // A hundred levels of binary nesting still parses, so only far deeper nesting is refused.
    const std::string nested = DamagedPlists::nestedBinary(100);
    EXPECT_TRUE(PropertyList::parse(Bytes(nested.begin(), nested.end())).isArray());
}

TEST(PropertyListFiles, ReplacesAnExistingFileWithTheGivenMode) {
    TempDir dir;
    const std::string path = dir.file("info.plist");
    // Writing again with another mode and another format gives the replaced file the new mode and
    // contents.
    ASSERT_TRUE(PropertyList::write(path, Value::dictionary({{"a", Value(1)}}),
                                    PropertyList::Format::Xml, 0644));
    EXPECT_EQ(fileMode(path), 0644u);
    ASSERT_TRUE(PropertyList::write(path, Value::dictionary({{"b", Value(2)}}),
                                    PropertyList::Format::Binary, 0600));
    EXPECT_EQ(fileMode(path), 0600u);
    EXPECT_EQ(PropertyList::read(path), Value::dictionary({{"b", Value(2)}}));
}

TEST(PropertyListFiles, WriteFailsIntoAMissingFolder) {
    TempDir dir;
    // write does not create the missing folder.
    EXPECT_FALSE(PropertyList::write(dir.file("absent/info.plist"), sampleRecord()));
}

TEST(PropertyListFiles, AnythingButAPropertyListReadsMissing) {
    TempDir dir;
    // JSON, plain text, truncated XML, a binary header over a broken body, an empty file, and a
    // path with no file at all all read as missing.
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"empty", ""},
        {"json", R"({"a": 1})"},
        {"text", "hello world"},
        {"truncated xml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"},
        {"bad binary", std::string("bplist00\x01\x02\x03", 11)},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(Paths::writeFileAtomically(path, c.contents));
        EXPECT_TRUE(PropertyList::read(path).isMissing()) << c.name;
    }
    EXPECT_TRUE(PropertyList::read(dir.file("nothing-here.plist")).isMissing());
}

TEST(PropertyListFiles, ReadsDatesAsSecondsSince1970) {
    // A date reads as a double counting seconds since the Unix epoch, while integers keep their
    // sign and reals and booleans keep their kind.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict><key>when</key><date>2015-11-11T00:00:00Z</date>"
        "<key>n</key><integer>-12</integer><key>r</key><real>2.5</real>"
        "<key>yes</key><true/></dict></plist>";
    const Value v = PropertyList::parse(Bytes(xml.begin(), xml.end()));
    EXPECT_DOUBLE_EQ(v["when"].doubleValue(), 1447200000.0);
    EXPECT_EQ(v["n"], Value(-12));
    EXPECT_EQ(v["r"], Value(2.5));
    EXPECT_EQ(v["yes"], Value(true));
}

}  // namespace
