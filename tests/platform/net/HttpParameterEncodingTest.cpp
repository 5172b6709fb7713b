/*
 * Tests the static encoding helpers of HttpRequestManager. queryString and appendQuery build a
 * URL's query, formFields flattens parameters into ordered name-value pairs, and percentEncode and
 * pathSegment escape text. QueryBuilding is a parameterized suite whose QueryCase holds a URL, the
 * parameters and the expected URL; PrintTo and the name generator label each case by its name. The
 * cases pin dictionary order, bracket keys for arrays and nested dictionaries, and UTF-8 escapes.
 * They also pin which characters stay unescaped, null and empty values, and where the query goes
 * relative to an existing query, a trailing ? or &, and a fragment.
 */
#include <gtest/gtest.h>

#include "platform/net/HttpRequestManager.h"

namespace {

struct QueryCase {
    const char* name;
    std::string url;
    Value parameters;
    std::string expected;
};

// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.name;
}

class QueryBuilding : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryBuilding, AppendsTheEncodedParametersToTheUrl) {
    const QueryCase& c = GetParam();
    // queryString encodes the parameters alone and appendQuery picks the separator, so both are
    // checked together.
    EXPECT_EQ(HttpRequestManager::appendQuery(c.url, HttpRequestManager::queryString(c.parameters)),
              c.expected);
}

// memberIds mixes a number and a string to show that both become text, in array order.
Value ids() {
    Value v = Value::dictionary();
    v.set("memberIds", Value::array({Value(3), Value("7")}));
    v.set("teamId", Value(12));
    return v;
}

// A dictionary inside a dictionary, flattened to filter[game] and filter[area].
Value nested() {
    Value filter = Value::dictionary({{"game", Value("lol")}, {"area", Value(2)}});
    return Value::dictionary({{"filter", filter}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryBuilding,
    ::testing::Values(
        QueryCase{"plain", "http://h/v2/clubs", Value::dictionary({{"page", Value(1)}}),
                  "http://h/v2/clubs?page=1"},
        QueryCase{"keepsDictionaryOrder", "http://h/x",
                  Value::dictionary({{"z", Value("1")}, {"a", Value("2")}, {"m", Value("3")}}),
                  "http://h/x?z=1&a=2&m=3"},
        QueryCase{"existingQuery", "http://h/x?lang=zh", Value::dictionary({{"a", Value(1)}}),
                  "http://h/x?lang=zh&a=1"},
        QueryCase{"trailingQuestionMark", "http://h/clubs/local?",
                  Value::dictionary({{"a", Value(1)}}), "http://h/clubs/local?a=1"},
        QueryCase{"trailingAmpersand", "http://h/x?b=2&", Value::dictionary({{"a", Value(1)}}),
                  "http://h/x?b=2&a=1"},
        QueryCase{"emptyParametersLeaveTheUrl", "http://h/films?", Value::dictionary(),
                  "http://h/films?"},
        QueryCase{"missingParametersLeaveTheUrl", "http://h/films", Value(), "http://h/films"},
        QueryCase{"arrayAsRepeatedBracketKeys", "http://h/x", ids(),
                  "http://h/x?memberIds%5B%5D=3&memberIds%5B%5D=7&teamId=12"},
        QueryCase{"nestedDictionary", "http://h/x", nested(),
                  "http://h/x?filter%5Bgame%5D=lol&filter%5Barea%5D=2"},
        QueryCase{"cjkIsUtf8Encoded", "http://h/x", Value::dictionary({{"name", Value("战队")}}),
                  "http://h/x?name=%E6%88%98%E9%98%9F"},
        QueryCase{"spaceAmpersandEqualsPlus", "http://h/x",
                  Value::dictionary({{"q", Value("a b&c=d+e")}}), "http://h/x?q=a%20b%26c%3Dd%2Be"},
        QueryCase{"slashAndQuestionMarkStay", "http://h/x",
                  Value::dictionary({{"next", Value("/a/b?c")}}), "http://h/x?next=/a/b?c"},
        QueryCase{"keyIsEncodedToo", "http://h/x", Value::dictionary({{"a b", Value("1")}}),
                  "http://h/x?a%20b=1"},
        QueryCase{"numbersBoolsAndRealsAsText", "http://h/x",
                  Value::dictionary({{"n", Value(-4)}, {"r", Value(2.5)}, {"b", Value(true)}}),
                  "http://h/x?n=-4&r=2.5&b=1"},
        QueryCase{"nullIsTheKeyAlone", "http://h/x",
                  Value::dictionary({{"a", Value::null()}, {"b", Value("")}}), "http://h/x?a&b="},
        QueryCase{"fragmentStaysLast", "http://h/x#top", Value::dictionary({{"a", Value(1)}}),
                  "http://h/x?a=1#top"}),
    [](const auto& info) { return std::string(info.param.name); });

// An array gives one field per element under name[], in order; the names are not percent-encoded
// here.
TEST(FormFields, ArraysBecomeOneBracketFieldPerElementInOrder) {
    const auto fields = HttpRequestManager::formFields(ids());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"memberIds[]", "3"}, {"memberIds[]", "7"}, {"teamId", "12"}};
    EXPECT_EQ(fields, expected);
}

// Only a dictionary gives fields; an array or a string at the top gives none.
TEST(FormFields, NullBecomesAnEmptyValueAndNonDictionariesGiveNothing) {
    const auto fields = HttpRequestManager::formFields(Value::dictionary({{"a", Value::null()}}));
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"a", ""}));
    EXPECT_TRUE(HttpRequestManager::formFields(Value::array({Value(1)})).empty());
    EXPECT_TRUE(HttpRequestManager::formFields(Value("text")).empty());
}

TEST(PercentEncoding, LeavesOnlyUnreservedCharacters) {
    // Besides letters, digits and -._~, the slash and question mark also stay, as in the
    // slashAndQuestionMarkStay query case.
    EXPECT_EQ(HttpRequestManager::percentEncode("AZaz09-._~/?"), "AZaz09-._~/?");
    // Every other character here, space and newline included, becomes a percent sign and two
    // upper-case hex digits.
    EXPECT_EQ(HttpRequestManager::percentEncode(":#[]@!$&'()*+,;= %\n"),
              "%3A%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%20%25%0A");
}

TEST(PathSegment, EscapesEverythingThatCouldLeaveTheSegment) {
    EXPECT_EQ(HttpRequestManager::pathSegment("1024"), "1024");
    // Unlike percentEncode, pathSegment escapes slash, question mark and hash, so the value cannot
    // end the segment or start a query or fragment.
    EXPECT_EQ(HttpRequestManager::pathSegment("a/b?c#d"), "a%2Fb%3Fc%23d");
    // A segment made only of dots is escaped, while a dot inside other text, as in v1.2, stays.
    EXPECT_EQ(HttpRequestManager::pathSegment(".."), "%2E%2E");
    EXPECT_EQ(HttpRequestManager::pathSegment("v1.2"), "v1.2");
    // Non-ASCII text is escaped byte by byte from UTF-8: this one character gives three escapes.
    EXPECT_EQ(HttpRequestManager::pathSegment("俱"), "%E4%BF%B1");
}

}  // namespace
