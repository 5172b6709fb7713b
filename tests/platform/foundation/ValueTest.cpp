/*
 * Checks Value's behaviour. It reads numbers from text and converts between kinds. It keeps
 * missing apart from null. It parses and writes JSON with a depth cap and keys in arrival order.
 * Containers share storage on read but copy on change. A bad read gives a missing Value instead of
 * an error.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/foundation/ValueJson.h"

namespace {

struct LeadingNumberCase {
    std::string text;
    long long integer;
    double real;
    bool truth;
};

class ValueLeadingNumber : public ::testing::TestWithParam<LeadingNumberCase> {};

// The integer, the real and the truth are read from the same text separately, so one text can give
// different answers.
TEST_P(ValueLeadingNumber, ReadsTheLeadingNumberOfText) {
    const auto& c = GetParam();
    const Value value(c.text);
    EXPECT_EQ(value.integerValue(), c.integer) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value.doubleValue(), c.real) << '"' << c.text << '"';
    EXPECT_EQ(value.boolValue(), c.truth) << '"' << c.text << '"';
}

// Leading whitespace and a sign are skipped; reading stops at the first character that does not
// fit. "1e3" is 1 as an integer but 1000 as a real, and "0x1A" reads 0 because hex is not read.
// Twenty nines clamp to the long long limits. Truth does not follow the real: ".5" is false while
// "YES" and "true" are true with integer 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueLeadingNumber,
    ::testing::Values(
        LeadingNumberCase{"12abc", 12, 12, true}, LeadingNumberCase{"abc", 0, 0, false},
        LeadingNumberCase{"", 0, 0, false}, LeadingNumberCase{"  42", 42, 42, true},
        LeadingNumberCase{"\t\n8", 8, 8, true}, LeadingNumberCase{"3.7", 3, 3.7, true},
        LeadingNumberCase{"-3.7", -3, -3.7, true}, LeadingNumberCase{"+5", 5, 5, true},
        LeadingNumberCase{"1e3", 1, 1000, true}, LeadingNumberCase{"2e", 2, 2, true},
        LeadingNumberCase{".5", 0, 0.5, false}, LeadingNumberCase{"-", 0, 0, false},
        LeadingNumberCase{"0x1A", 0, 0, false}, LeadingNumberCase{"007", 7, 7, true},
        LeadingNumberCase{"31.171558", 31, 31.171558, true},
        LeadingNumberCase{"99999999999999999999", std::numeric_limits<long long>::max(), 1e20,
                          true},
        LeadingNumberCase{"-99999999999999999999", std::numeric_limits<long long>::min(), -1e20,
                          true},
        LeadingNumberCase{"YES", 0, 0, true}, LeadingNumberCase{"true", 0, 0, true},
        LeadingNumberCase{"no", 0, 0, false}, LeadingNumberCase{"0", 0, 0, false}));

// Reals truncate toward zero and clamp, so 1e300 gives the long long maximum. Booleans give 1 and
// 0, and null, missing and containers all read as 0.
TEST(ValueNumbers, ConvertBetweenKinds) {
    EXPECT_EQ(Value(3.7).integerValue(), 3);
    EXPECT_EQ(Value(-3.7).integerValue(), -3);
    EXPECT_EQ(Value(1e300).integerValue(), std::numeric_limits<long long>::max());
    EXPECT_EQ(Value(true).integerValue(), 1);
    EXPECT_DOUBLE_EQ(Value(false).doubleValue(), 0);
    EXPECT_EQ(Value::null().integerValue(), 0);
    EXPECT_EQ(Value::missing().doubleValue(), 0);
    EXPECT_EQ(Value::dictionary().integerValue(), 0);
    EXPECT_DOUBLE_EQ(Value(7).doubleValue(), 7);
    EXPECT_FLOAT_EQ(Value("3.6").floatValue(), 3.6f);
    EXPECT_TRUE(Value(2).boolValue());
    EXPECT_FALSE(Value(0.0).boolValue());
}

// Missing means no value at all and null an explicit null. isNone covers both, yet they are not
// equal. A null char pointer builds a missing Value.
TEST(ValueKinds, MissingAndNullDiffer) {
    EXPECT_TRUE(Value().isMissing());
    EXPECT_FALSE(Value().isNull());
    EXPECT_TRUE(Value::null().isNull());
    EXPECT_FALSE(Value::null().isMissing());
    EXPECT_TRUE(Value().isNone());
    EXPECT_TRUE(Value::null().isNone());
    EXPECT_NE(Value(), Value::null());
    EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).isMissing());

    // In parsed JSON, a key holding null is present and null, while an absent key reads missing;
    // contains() tells them apart.
    const Value answer = Value::parseJson(R"({"a": null})");
    EXPECT_TRUE(answer["a"].isNull());
    EXPECT_TRUE(answer["b"].isMissing());
    EXPECT_TRUE(answer.contains("a"));
    EXPECT_FALSE(answer.contains("b"));
}

TEST(ValueKinds, ReportTheirType) {
    EXPECT_EQ(Value(1).type(), Value::Type::Integer);
    EXPECT_EQ(Value(1u).type(), Value::Type::Integer);
    EXPECT_EQ(Value(1.5).type(), Value::Type::Real);
    EXPECT_EQ(Value(true).type(), Value::Type::Bool);
    // A boolean has its own type and does not count as a number.
    EXPECT_FALSE(Value(true).isNumber());
    EXPECT_TRUE(Value(1.5).isNumber());
    EXPECT_EQ(Value("x").type(), Value::Type::String);
    EXPECT_EQ(Value::data({1}).type(), Value::Type::Data);
    EXPECT_EQ(Value::array().type(), Value::Type::Array);
    EXPECT_EQ(Value::dictionary().type(), Value::Type::Dictionary);
    // Reading the wrong kind gives an empty string or empty bytes, not a conversion.
    EXPECT_EQ(Value(5).string(), "");
    EXPECT_TRUE(Value("x").bytes().empty());
}

TEST(ValueJson, RejectsTextThatIsNotJson) {
    // Each is refused as a whole, including trailing text, a trailing comma, single quotes and a
    // byte that is not UTF-8.
    for (const char* text : {"", " ", "{", R"({"a":})", "[1,]", "nul", "1 2", R"({"a":1}x)",
                             "'single'", R"({"a":1,})", "\xff"}) {
        EXPECT_TRUE(Value::parseJson(text).isMissing()) << text;
    }
}

TEST(ValueJson, AcceptsObjectsArraysAndScalars) {
    EXPECT_TRUE(Value::parseJson("null").isNull());
    EXPECT_EQ(Value::parseJson("42"), Value(42));
    EXPECT_EQ(Value::parseJson(R"("x")"), Value("x"));
    EXPECT_EQ(Value::parseJson(" [1, \"a\"] ").size(), 2u);
    const std::string text = R"({"code":0})";
    // The Bytes overload parses the same as the text one.
    EXPECT_EQ(Value::parseJson(Bytes(text.begin(), text.end()))["code"], Value(0));
}

TEST(ValueJson, RefusesNestingDeeperThanTheCap) {
    // Arrays get no innermost value, giving "[[...]]"; objects get "1" innermost, giving
    // {"a":{"a":...1}}.
    const auto nested = [](int levels, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < levels; ++i) {
            text += open;
        }
        text += open == "[" ? "" : "1";
        for (int i = 0; i < levels; ++i) {
            text += close;
        }
        return text;
    };
    const int cap = Value::kMaxJsonDepth;
    EXPECT_TRUE(Value::parseJson(nested(cap, "[", "]")).isArray());
    EXPECT_TRUE(Value::parseJson(nested(cap, R"({"a":)", "}")).isDictionary());
    // One level past the cap is refused for arrays and objects alike, as is a very deep input.
    EXPECT_TRUE(Value::parseJson(nested(cap + 1, "[", "]")).isMissing());
    EXPECT_TRUE(Value::parseJson(nested(cap + 1, R"({"a":)", "}")).isMissing());
    EXPECT_TRUE(Value::parseJson(nested(80000, "[", "]")).isMissing());
    // Brackets inside texts are not nesting.
    const std::string text = "[\"" + nested(cap, "[", "{") + "\\\"[\"]";
    EXPECT_EQ(Value::parseJson(text).size(), 1u) << text;
}

// Reading an element gives a view into the same tree, checked by address, but changing it copies.
// Neither the read element nor an earlier copy of the container sees a later change.
TEST(ValueContainers, ReadElementsShareTheTreeAndChangesStayApart) {
    Value list = Value::parseJson(R"([{"name":"a","tags":[1,2]},{"name":"b"}])");
    Value first = list[0];
    EXPECT_EQ(&first.json(), &list.json()[0]) << "read without a copy";
    EXPECT_EQ(&list.items()[1].json(), &list.json()[1]);
    EXPECT_EQ(&list[0]["tags"].json(), &list.json()[0]["tags"]);

    first.set("name", Value("changed"));
    EXPECT_EQ(list[0]["name"], Value("a")) << "a change to a read element stays in it";
    const Value before = list;
    list.setAt(1, Value("gone"));
    EXPECT_EQ(before[1]["name"], Value("b")) << "a change to the container stays in it";
    EXPECT_EQ(first["tags"], Value::array({Value(1), Value(2)}));

    Value self = Value::array({Value(1)});
    // Appending a value to itself appends its value before the call, so the array holds one nested
    // copy, not a cycle.
    self.append(self);
    EXPECT_EQ(self, Value::array({Value(1), Value::array({Value(1)})}));
    Value tree = Value::dictionary({{"a", Value::dictionary({{"b", Value(1)}})}});
    // The copy taken from the tree's own subtree outlives erasing that subtree.
    tree.set("copy", tree["a"]);
    tree.erase("a");
    EXPECT_EQ(tree, Value::dictionary({{"copy", Value::dictionary({{"b", Value(1)}})}}));
}

// items() yields views into the container's own elements, in order, with no copies.
TEST(ValueContainers, ItemsAreReadInPlaceInOrder) {
    const Value list = Value::parseJson(R"([{"n":1},"two",3])");
    std::vector<const Json*> seen;
    for (const Value& item : list.items()) {
        seen.push_back(&item.json());
    }
    EXPECT_EQ(seen, (std::vector<const Json*>{&list.json()[0], &list.json()[1], &list.json()[2]}));

    // A dictionary gives its values in arrival order; the view keeps a read-once
    // container alive while it is walked.
    std::vector<Value> values;
    // The temporary from parseJson is kept alive by the items view for the whole loop.
    for (const Value& item : Value::parseJson(R"({"b":"x","a":[1],"c":null})").items()) {
        values.push_back(item);
    }
    EXPECT_EQ(values, (std::vector<Value>{Value("x"), Value::array({Value(1)}), Value::null()}));

    // Anything that is not a non-empty array or dictionary gives an empty view, including text
    // that looks like a JSON array.
    const struct {
        const char* name;
        Value value;
    } none[] = {{"missing", Value()},
                {"text", Value("[1]")},
                {"number", Value(2)},
                {"data", Value::data({1})},
                {"empty list", Value::array()}};
    for (const auto& c : none) {
        const auto items = c.value.items();
        EXPECT_TRUE(items.empty() && items.begin() == items.end()) << c.name;
    }

    // The view converts to a vector of Values; indexing past its end reads missing.
    const std::vector<Value> kept = list.items();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2], Value(3));
    EXPECT_TRUE(list.items()[3].isMissing());
}

// Replacing "a" keeps its place, and the new key "0" goes last rather than being sorted; toJson
// writes keys in that same order.
TEST(ValueJson, KeepsKeysInArrivalOrder) {
    Value v = Value::parseJson(R"({"b":1,"a":2,"c":3})");
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"b", "a", "c"}));
    v.set("a", Value(9));
    v.set("0", Value(0));
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"b", "a", "c", "0"}));
    EXPECT_EQ(v.toJson(), R"({"b":1,"a":9,"c":3,"0":0})");
}

// Data is written as Base64 strings, even inside arrays. Non-ASCII text is written unescaped, and
// a missing Value writes as an empty string.
TEST(ValueJson, WritesDataAsBase64AndNeverThrows) {
    const Value v = Value::dictionary({{"d", Value::data({1, 2, 3})},
                                       {"e", Value::data({0xff})},
                                       {"list", Value::array({Value::data({0xfb, 0xff})})}});
    EXPECT_EQ(v.toJson(), R"({"d":"AQID","e":"/w==","list":["+/8="]})");
    EXPECT_NO_THROW(Value(std::string("bad \xff utf8")).toJson());
    EXPECT_EQ(Value("战队").toJson(), "\"战队\"");
    EXPECT_EQ(Value().toJson(), "");
}

// Out-of-range indexes, string keys on an array and any index on a scalar or missing value all
// read missing.
TEST(ValueContainers, ReadAbsentPartsAsMissing) {
    const Value list = Value::array({Value(1), Value(2)});
    EXPECT_TRUE(list[5].isMissing());
    EXPECT_TRUE(list["key"].isMissing());
    EXPECT_TRUE(Value(3)["key"].isMissing());
    EXPECT_TRUE(Value()[0].isMissing());
    EXPECT_EQ(list[1], Value(2));
    EXPECT_EQ(list.items().size(), 2u);
}

// set on a missing Value makes it a dictionary, and setting an empty Value removes that key.
TEST(ValueContainers, MutateAsDocumented) {
    Value v;
    v.set("a", Value(1));
    EXPECT_TRUE(v.isDictionary());
    v.set("b", Value("x"));
    v.set("a", Value());
    EXPECT_EQ(v.keys(), std::vector<std::string>{"b"});
    v.erase("b");
    EXPECT_TRUE(v.empty());

    // append on a non-array replaces it with an array, dropping the string. A missing Value is
    // skipped but null is kept, giving [1, null].
    Value list = Value("not a list");
    list.append(Value(1));
    list.append(Value());
    list.append(Value::null());
    EXPECT_EQ(list, Value::array({Value(1), Value::null()}));
    // setAt at index 2 of a two-element list appends; index 9 is past the end and is ignored, as
    // is removeAt(42).
    list.setAt(0, Value(7));
    list.setAt(2, Value(8));
    list.setAt(9, Value(9));
    EXPECT_EQ(list, Value::array({Value(7), Value::null(), Value(8)}));
    list.removeAt(1);
    list.removeAt(42);
    EXPECT_EQ(list, Value::array({Value(7), Value(8)}));
}

// Equality compares whole trees, so a parsed tree equals one built by hand, and one changed leaf
// makes them unequal.
TEST(ValueEquality, ComparesDeeply) {
    const Value a = Value::parseJson(R"({"x":[1,{"y":"z"}]})");
    Value b = Value::dictionary();
    Value inner = Value::array({Value(1), Value::dictionary({{"y", Value("z")}})});
    b.set("x", inner);
    EXPECT_EQ(a, b);
    inner.setAt(1, Value::dictionary({{"y", Value("other")}}));
    b.set("x", inner);
    EXPECT_NE(a, b);
    EXPECT_EQ(Value::data({1, 2}), Value::data({1, 2}));
    EXPECT_NE(Value::data({1, 2}), Value::data({1, 3}));
    EXPECT_EQ(Value(), Value());
}

}  // namespace
