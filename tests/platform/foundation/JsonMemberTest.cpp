/*
 * Checks that JsonMember::topLevelScalar, which reads one key of a JSON answer on its own, agrees
 * with what Value::parseJson finds under that key whenever the member is a scalar, and gives a
 * missing Value in every other case. Each case pairs a text with the expected Value. The loop
 * compares type and value with that expectation and then, unless the full parse gives a container,
 * with the full parse too.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/JsonMember.h"

namespace {

// The member read alone is what a full parse finds under the key, for scalars.
TEST(JsonMemberTest, ReadsATopLevelScalarAsAFullParseDoes) {
    struct Case {
        const char* name;
        std::string text;
        // A default-constructed Value is the missing answer; the cases with no top-level scalar
        // member expect it.
        Value expected;
    };
    // Six hundred nested arrays. The case expects a missing result even though "code" appears
    // earlier at the top level, so an input nested this deep rejects the whole text.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    const Case cases[] = {
        {"a text", R"({"msg":"ok","code":"1001","data":{"code":"inner"}})", Value("1001")},
        {"a number", R"({"data":[{"code":7}],"code":4004})", Value(4004)},
        {"a real", R"({"code":1.5})", Value(1.5)},
        {"a big unsigned", R"({"code":18446744073709551615})", Value(18446744073709551615ULL)},
        {"a bool", R"({"code":true})", Value(true)},
        {"null", R"({"code":null})", Value::null()},
        {"the last of a repeated key", R"({"code":"1","code":"2"})", Value("2")},
        {"only nested", R"({"data":{"code":"1001"},"list":[{"code":1}]})", Value()},
        {"a container", R"({"code":{"value":"1001"}})", Value()},
        {"a repeated key ending on a container", R"({"code":"1","code":[1]})", Value()},
        {"an array answer", R"([{"code":"1001"}])", Value()},
        {"a bare text", R"("code")", Value()},
        {"cut short", R"({"code":"1001","data":[)", Value()},
        {"not JSON", "<html>code</html>", Value()},
        {"empty", "", Value()},
        {"nested too deep", R"({"code":"1","x":)" + deep + "}", Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value got = JsonMember::topLevelScalar(c.text, "code");
        // The kinds are checked apart from equality, so a mismatch such as null against missing,
        // or integer against real, is reported on its own line.
        EXPECT_EQ(got.type(), c.expected.type());
        EXPECT_EQ(got, c.expected);
        const Value full = Value::parseJson(c.text)["code"];
        // For the container cases the full parse gives an array or dictionary while topLevelScalar
        // gives missing, so only scalar results are held to the full parse.
        if (!full.isArray() && !full.isDictionary()) {
            EXPECT_EQ(got, full) << "as the full parse";
        }
    }
}

}  // namespace
