/*
 * Checks that AssignToObject builds model objects from Value dictionaries and arrays, and turns a
 * model back into a dictionary. It fills only the fields a class declares itself through
 * KeyValueFilling. The suite registers both test classes once. The helper one() builds a message
 * by class name and downcasts it. The cases cover stored values, null and missing keys, arrays
 * mixed with non-dictionaries, empty or unknown input, and the reverse conversion.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AssignToObject.h"
#include "platform/foundation/KeyValueFilling.h"

namespace {

// Its one declared field, createdAt, belongs to the parent level, so the tests can show which
// fills reach a parent's fields and which do not.
class AssignTestRecord : public KeyValueFillable {
public:
    std::string className() const override { return "AssignTestRecord"; }
    Value createdAt;
};

// A system message as the list screens build it: "msgId", "msgTitle", "msgBody".
class AssignTestMessage : public AssignTestRecord {
public:
    std::string className() const override { return "AssignTestMessage"; }
    Value msgId;
    Value msgTitle;
    Value msgBody;
};

class AssignToObjectTest : public ::testing::Test {
protected:
    // The message is declared with the record's name as its parent. KeyValueFilling::fill then
    // reaches createdAt, while AssignToObject still reports only the three message keys.
    static void SetUpTestSuite() {
        KeyValueFilling::declareFields<AssignTestRecord>(
            "AssignTestRecord", {{"createdAt", &AssignTestRecord::createdAt}});
        KeyValueFilling::declareFields<AssignTestMessage>(
            "AssignTestMessage",
            {{"msgId", &AssignTestMessage::msgId},
             {"msgTitle", &AssignTestMessage::msgTitle},
             {"msgBody", &AssignTestMessage::msgBody}},
            "AssignTestRecord");
    }

    // The result is null both when nothing is built and when the built object is not an
    // AssignTestMessage, so callers assert non-null first.
    static std::shared_ptr<AssignTestMessage> one(const Value& dictionary) {
        return std::dynamic_pointer_cast<AssignTestMessage>(
            AssignToObject::customModel_fromDictionary("AssignTestMessage", dictionary));
    }
};

TEST_F(AssignToObjectTest, StoresDeclaredValuesAsTheyCome) {
    struct Case {
        const char* name;
        Value dictionary;
        Value msgId, msgTitle, msgBody;
    };
    const Value nested = Value::dictionary({{"lines", Value::array({"a", 2})}});
    // Traced: in the first case, 17 stays a number and "sender" has no declared field, so it is
    // dropped. In the second, a null msgId leaves the field unset while an empty msgBody string is
    // stored. Wrongly typed values are stored without conversion.
    const Case cases[] = {
        {"number kept, extra key ignored",
         Value::dictionary({{"msgId", 17}, {"msgTitle", "赛事通知"}, {"sender", "x"}}), Value(17),
         Value("赛事通知"), Value()},
        {"null and missing stay unset", Value::dictionary({{"msgId", nullptr}, {"msgBody", ""}}),
         Value(), Value(), Value("")},
        {"wrong types stored unchanged",
         Value::dictionary({{"msgId", true}, {"msgTitle", Value::array({1})}, {"msgBody", nested}}),
         Value(true), Value::array({1}), nested},
        {"names are case-sensitive", Value::dictionary({{"MsgId", 5}, {"msgtitle", "t"}}), Value(),
         Value(), Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto message = one(c.dictionary);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->msgId, c.msgId);
        // Checked apart from equality, so that a null in the dictionary is shown to leave the
        // field unset.
        EXPECT_EQ(message->msgId.isMissing(), c.msgId.isMissing()) << "null is not stored";
        EXPECT_EQ(message->msgTitle, c.msgTitle);
        EXPECT_EQ(message->msgBody, c.msgBody);
    }
}

// AssignToObject skips createdAt because it is declared on the parent level. KeyValueFilling::fill
// on the same dictionary fills both levels and returns true.
TEST_F(AssignToObjectTest, BaseClassKeysAreLeftToKeyValueFilling) {
    const Value dictionary = Value::dictionary({{"createdAt", "2026-12-01"}, {"msgId", "9"}});
    auto built = one(dictionary);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->msgId, Value("9"));
    EXPECT_TRUE(built->createdAt.isMissing());
    EXPECT_EQ(AssignToObject::propertyKeysFromString("AssignTestMessage"),
              (std::vector<std::string>{"msgId", "msgTitle", "msgBody"}));

    AssignTestMessage filled;
    ASSERT_TRUE(KeyValueFilling::fill(filled, dictionary));
    EXPECT_EQ(filled.createdAt, Value("2026-12-01"));
    EXPECT_EQ(filled.msgId, Value("9"));
}

TEST_F(AssignToObjectTest, ArrayGivesOneRecordPerDictionaryInOrder) {
    // Of the seven elements, only the dictionaries at positions 0, 2 and 6 become records. The
    // text, the null, the number and the nested array are skipped, even though that array holds a
    // dictionary. So the records carry msgId 1, 2 and 3 in order.
    const Value array = Value::array({Value::dictionary({{"msgId", "1"}}), "a text",
                                      Value::dictionary({{"msgId", "2"}}), nullptr, 3,
                                      Value::array({Value::dictionary({{"msgId", "x"}})}),
                                      Value::dictionary({{"msgId", "3"}})});
    auto models = AssignToObject::customModelsOf<AssignTestMessage>("AssignTestMessage", array);
    ASSERT_EQ(models.size(), 3u);
    for (std::size_t i = 0; i < models.size(); ++i) {
        EXPECT_EQ(models[i]->msgId, Value(std::to_string(i + 1)));
    }
    EXPECT_NE(models[0], models[1]) << "a new record each";
    EXPECT_EQ(AssignToObject::customModel_fromArr("AssignTestMessage", array).size(), 3u);
}

// Absent, null or empty input, an unknown class name and a non-dictionary value give an empty list
// or a null pointer, not an error.
TEST_F(AssignToObjectTest, NothingToBuildGivesNothing) {
    const Value dictionaries = Value::array({Value::dictionary({{"msgId", "1"}})});
    EXPECT_TRUE(AssignToObject::customModel_fromArr("AssignTestMessage", Value()).empty());
    EXPECT_TRUE(AssignToObject::customModel_fromArr("AssignTestMessage", Value::array()).empty());
    EXPECT_TRUE(AssignToObject::customModel_fromArr("AssignTestMessage", nullptr).empty());
    EXPECT_TRUE(AssignToObject::customModel_fromArr("AssignNoSuchModel", dictionaries).empty());
    EXPECT_EQ(AssignToObject::customModel_fromDictionary("AssignTestMessage", Value()), nullptr);
    EXPECT_EQ(AssignToObject::customModel_fromDictionary("AssignTestMessage", nullptr), nullptr);
    EXPECT_EQ(AssignToObject::customModel_fromDictionary("AssignTestMessage", "text"), nullptr);
    EXPECT_TRUE(AssignToObject::propertyKeysFromString("AssignNoSuchModel").empty());
}

// dictionaryWithModel emits only the class's own keys, in declaration order, so the hand-set
// createdAt is left out. It writes empty text for each unset or null field and keeps 17 as a
// number.
TEST_F(AssignToObjectTest, DictionaryWithModelGivesEmptyTextForUnset) {
    auto message = one(Value::dictionary({{"msgId", 17}, {"createdAt", "2026-12-01"}}));
    ASSERT_NE(message, nullptr);
    message->createdAt = "set by hand";
    const Value dictionary = AssignToObject::dictionaryWithModel(*message);
    EXPECT_EQ(dictionary.keys(), (std::vector<std::string>{"msgId", "msgTitle", "msgBody"}));
    EXPECT_EQ(dictionary["msgId"], Value(17));
    EXPECT_EQ(dictionary["msgTitle"], Value(""));
    EXPECT_EQ(dictionary["msgBody"], Value(""));

    message->msgBody = nullptr;  // a null read back is none too
    EXPECT_EQ(AssignToObject::dictionaryWithModel(*message)["msgBody"], Value(""));
}

}  // namespace
