/*
 * Pins the text forms Value prints. Integers print in full across the signed and unsigned 64-bit
 * range, and reals in their shortest form with exponent notation at the edges. Booleans print as 1
 * and 0, null and missing have distinct markers, and data prints as grouped hex. Arrays and
 * dictionaries use an indented parenthesised layout. description() and the free describe() must
 * agree on every scalar case, and text() gives the string itself or the same text form.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>

#include "platform/foundation/Value.h"

namespace {

struct DescriptionCase {
    const char* label;
    Value value;
    std::string expected;
};

class ValueDescription : public ::testing::TestWithParam<DescriptionCase> {};

// Both spellings are checked so they cannot drift apart.
TEST_P(ValueDescription, PrintsThePlatformTextForm) {
    const auto& c = GetParam();
    EXPECT_EQ(c.value.description(), c.expected) << c.label;
    EXPECT_EQ(describe(c.value), c.expected) << c.label;
}

// The real cases mark the switch points. 0.0001 stays fixed while 0.00001 becomes "1e-05", and
// 1e16 prints all 17 digits while 1e17 becomes "1e+17". The float cases show floats print at float
// precision, so 0.1f reads "0.1". Data groups four bytes per space-separated block.
INSTANTIATE_TEST_SUITE_P(
    Scalars, ValueDescription,
    ::testing::Values(
        DescriptionCase{"int", Value(17), "17"}, DescriptionCase{"negative int", Value(-5), "-5"},
        DescriptionCase{"zero", Value(0), "0"},
        DescriptionCase{"int64 min", Value(std::numeric_limits<long long>::min()),
                        "-9223372036854775808"},
        DescriptionCase{"uint64 max", Value(std::numeric_limits<unsigned long long>::max()),
                        "18446744073709551615"},
        DescriptionCase{"real", Value(3.456), "3.456"}, DescriptionCase{"tenth", Value(0.1), "0.1"},
        DescriptionCase{"whole real", Value(3.0), "3"},
        DescriptionCase{"negative real", Value(-2.5), "-2.5"},
        DescriptionCase{"coordinate", Value(31.171558), "31.171558"},
        DescriptionCase{"tiny", Value(1e-7), "1e-07"},
        DescriptionCase{"small fixed", Value(0.0001), "0.0001"},
        DescriptionCase{"small exponent", Value(0.00001), "1e-05"},
        DescriptionCase{"huge", Value(1e21), "1e+21"},
        DescriptionCase{"large whole", Value(100000.0), "100000"},
        DescriptionCase{"sixteen digits", Value(1e16), "10000000000000000"},
        DescriptionCase{"seventeen digits", Value(1e17), "1e+17"},
        DescriptionCase{"float whole", Value(123.0f), "123"},
        DescriptionCase{"float fraction", Value(3.101f), "3.101"},
        DescriptionCase{"float tenth", Value(0.1f), "0.1"},
        DescriptionCase{"json real", Value::parseJson("3.0"), "3"},
        DescriptionCase{"true", Value(true), "1"}, DescriptionCase{"false", Value(false), "0"},
        DescriptionCase{"null", Value::null(), "<null>"},
        DescriptionCase{"missing", Value::missing(), "(null)"},
        DescriptionCase{"string", Value("abc"), "abc"},
        DescriptionCase{"cjk string", Value("战队"), "战队"},
        DescriptionCase{"empty string", Value(""), ""},
        DescriptionCase{"data", Value::data({0x0a, 0x1b, 0x2c, 0x3d, 0x4e}), "<0a1b2c3d 4e>"},
        DescriptionCase{"data of eight", Value::data({0, 1, 2, 3, 0xfc, 0xfd, 0xfe, 0xff}),
                        "<00010203 fcfdfeff>"},
        DescriptionCase{"empty data", Value::data({}), "<>"}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) {
        // Test names allow only letters, digits and underscores, so "int64 min" becomes
        // "int64_min".
        std::string name;
        for (const char* c = info.param.label; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

// Elements go one per line, indented four spaces. Array items are separated by commas, and each
// dictionary entry ends with ";". Strings with a space, and empty strings, are quoted, but "x" is
// not.
TEST(ValueContainerDescription, UsesTheOldStyleLayout) {
    EXPECT_EQ(Value::array({Value(1), Value("a b"), Value("x")}).description(),
              "(\n    1,\n    \"a b\",\n    x\n)");
    EXPECT_EQ(Value::dictionary({{"k", Value(1)}, {"name", Value("")}}).description(),
              "{\n    k = 1;\n    name = \"\";\n}");
    EXPECT_EQ(Value::array().description(), "(\n)");
}

// Null and missing both give empty text, unlike description(), which marks them "<null>" and
// "(null)".
TEST(ValueText, IsTheStringItselfOrTheTextFormAndEmptyForNone) {
    EXPECT_EQ(Value("a b").text(), "a b");
    EXPECT_EQ(Value(17).text(), "17");
    EXPECT_EQ(Value(2.5).text(), "2.5");
    EXPECT_EQ(Value::null().text(), "");
    EXPECT_EQ(Value().text(), "");
}

// Each nesting level adds four spaces, and a nested container ends with its parent's ";".
TEST(ValueContainerDescription, IndentsNestedContainers) {
    const Value nested = Value::dictionary({{"list", Value::array({Value(1), Value(2)})}});
    EXPECT_EQ(nested.description(), "{\n    list = (\n        1,\n        2\n    );\n}");
}

}  // namespace
