/*
 * Exercises KeyValueFilling, a shared registry that maps a class name to its declared Value
 * members, each with a getter and setter, and optionally to a base name. fill follows a record's
 * className() and then its base chain, copying the matching entries of a dictionary; create builds
 * a record by name; declaredKeys and allKeys list the keys. Every test runs against the same
 * global registry, so each one starts with declareRecords to restore declarations that another
 * test may have replaced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/KeyValueFilling.h"

namespace {

// A record and its subclass, declared with a base name as the model classes do.
class KvfBaseRecord : public KeyValueFillable {
public:
    std::string className() const override { return "KvfBaseRecord"; }
    Value createdAt;
    Value title;
};

// The subclass declares its own title, so that key resolves to this member and the base member of
// the same name is left unset.
class KvfTeamRecord : public KvfBaseRecord {
public:
    std::string className() const override { return "KvfTeamRecord"; }
    Value teamId;
    Value title;  // hides the base's title
};

// Registers the base before the subclass that names it as base; calling it again replaces both
// declarations.
void declareRecords() {
    KeyValueFilling::declareFields<KvfBaseRecord>(
        "KvfBaseRecord",
        {{"createdAt", &KvfBaseRecord::createdAt}, {"title", &KvfBaseRecord::title}});
    KeyValueFilling::declareFields<KvfTeamRecord>(
        "KvfTeamRecord", {{"teamId", &KvfTeamRecord::teamId}, {"title", &KvfTeamRecord::title}},
        "KvfBaseRecord");
}

TEST(KeyValueFillingTest, FillsOwnAndBaseKeysAndCreatesByName) {
    declareRecords();
    // declaredKeys lists only the class's own keys in declaration order, while allKeys starts with
    // the base's keys and adds the subclass keys not yet present, so "title" appears once, in the
    // base's position.
    EXPECT_EQ(KeyValueFilling::declaredKeys("KvfTeamRecord"),
              (std::vector<std::string>{"teamId", "title"}));
    EXPECT_EQ(KeyValueFilling::allKeys("KvfTeamRecord"),
              (std::vector<std::string>{"createdAt", "title", "teamId"}));

    auto made = KeyValueFilling::create("KvfTeamRecord");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), "KvfTeamRecord");
    // create hands back the base type; the cast reaches the subclass members so they can be
    // checked.
    auto& record = dynamic_cast<KvfTeamRecord&>(*made);

    // The key "unknown" matches no declaration and is skipped without making fill fail.
    ASSERT_TRUE(KeyValueFilling::fill(record, Value::dictionary({{"createdAt", "2026-05-01"},
                                                                 {"teamId", 88},
                                                                 {"title", "天梯赛"},
                                                                 {"unknown", "ignored"}})));
    EXPECT_EQ(record.createdAt, Value("2026-05-01"));
    EXPECT_EQ(record.teamId, Value(88)) << "a number stays a number";
    EXPECT_EQ(record.title, Value("天梯赛"));
    // The qualified name reaches the hidden base member, which stays missing because "title" is
    // written only through the subclass declaration.
    EXPECT_TRUE(record.KvfBaseRecord::title.isMissing()) << "the class's own declaration wins";

    // Anything other than a dictionary makes fill return false.
    EXPECT_FALSE(KeyValueFilling::fill(record, Value("not a dictionary")));
    EXPECT_EQ(KeyValueFilling::create("KvfNeverDeclared"), nullptr);
    EXPECT_FALSE(KeyValueFilling::isDeclared("KvfNeverDeclared"));
}

TEST(KeyValueFillingTest, FillingFollowsABaseClassDeclaredAgainAfterUse) {
    declareRecords();
    // fill looks at the base declaration as it stands at each call, so redeclaring the base with
    // fewer keys changes later fills of the subclass.
    const Value answer =
        Value::dictionary({{"createdAt", "2026-05-01"}, {"teamId", 88}, {"title", Value::null()}});
    KvfTeamRecord before;
    ASSERT_TRUE(KeyValueFilling::fill(before, answer));
    EXPECT_EQ(before.createdAt, Value("2026-05-01"));
    // A key present with null is stored as null, which is distinct from the missing state left by
    // an absent key.
    EXPECT_TRUE(before.title.isNull()) << "a null that is there is set";

    KeyValueFilling::declareFields<KvfBaseRecord>("KvfBaseRecord",
                                                  {{"title", &KvfBaseRecord::title}});
    KvfTeamRecord after;
    ASSERT_TRUE(KeyValueFilling::fill(after, answer));
    EXPECT_TRUE(after.createdAt.isMissing()) << "the base no longer declares it";
    EXPECT_EQ(after.teamId, Value(88));
    // Puts the full declarations back for the tests that follow.
    declareRecords();
}

TEST(KeyValueFillingTest, GettersReadWhatSettersWrote) {
    declareRecords();
    auto info = KeyValueFilling::classNamed("KvfTeamRecord");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->baseName, "KvfBaseRecord");
    KvfTeamRecord record;
    // keys[0] is "teamId", following the declaration order checked above.
    info->keys[0].setter(record, Value::array({1, 2}));
    EXPECT_EQ(info->keys[0].getter(record), Value::array({1, 2}));
    EXPECT_TRUE(info->keys[1].getter(record).isMissing());

    // A record of another class under the name is left untouched, not corrupted.
    KvfBaseRecord other;
    // The record is a KvfBaseRecord while the declaration is for KvfTeamRecord; the setter must
    // change nothing and the getter must give missing.
    info->keys[1].setter(other, Value("x"));
    EXPECT_TRUE(other.title.isMissing());
    EXPECT_TRUE(info->keys[1].getter(other).isMissing());
}

// Each of the two names lists the other as its base. fill and allKeys must stop when the chain
// repeats, so only "a" is seen.
TEST(KeyValueFillingTest, BaseCyclesEndTheLineage) {
    class Loop : public KeyValueFillable {
    public:
        std::string className() const override { return "KvfLoopA"; }
        Value a;
    };
    KeyValueFilling::declareFields<Loop>("KvfLoopA", {{"a", &Loop::a}}, "KvfLoopB");
    // declare registers a name with no keys and no record type, and here it is only a link in the
    // cycle.
    KeyValueFilling::declare("KvfLoopB", {}, "KvfLoopA");
    Loop record;
    EXPECT_TRUE(KeyValueFilling::fill(record, Value::dictionary({{"a", 1}})));
    EXPECT_EQ(record.a, Value(1));
    EXPECT_EQ(KeyValueFilling::allKeys("KvfLoopA"), (std::vector<std::string>{"a"}));
}

// Eight threads share two names (t % 2), so four threads redeclare and fill under each name 200
// times at once. Each fill must still see its own value, leaving every count at 200.
TEST(KeyValueFillingTest, DeclaringAndFillingFromManyThreads) {
    struct Counter : public KeyValueFillable {
        // className() returns the field set at run time, so one type can serve under both
        // registered names.
        std::string className() const override { return name; }
        std::string name;
        Value n;
    };
    std::vector<std::thread> threads;
    std::vector<int> filled(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &filled] {
            const std::string name = "KvfThread" + std::to_string(t % 2);
            for (int i = 0; i < 200; ++i) {
                KeyValueFilling::declareFields<Counter>(name, {{"n", &Counter::n}});
                Counter record;
                record.name = name;
                KeyValueFilling::fill(record, Value::dictionary({{"n", i}}));
                filled[t] += record.n == Value(i) ? 1 : 0;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(filled, std::vector<int>(8, 200));
}

}  // namespace
