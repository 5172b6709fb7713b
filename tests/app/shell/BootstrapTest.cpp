/*
 * Launches the app over a prepared account record and checks what the launch does with it. A
 * missing, damaged or wrongly shaped record is replaced by a fresh one of empty values, and only a
 * record whose isON is exactly "ON" makes the chat kit connect with the record's rcToken.
 * LoginImTest catches that connect through HookedImTransport, so each test answers it itself from
 * another thread and then runs the main thread's pending work. InterruptedWritesTest checks which
 * leftover temporary files beside the record a launch deletes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "platform/chat/ImKit.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "tests/app/shell/HookedImTransport.h"
#include "tests/support/AppHarness.h"
#include "tests/support/DamagedPlists.h"

namespace {

// The keys of a freshly made record, in the order keys() must give them; each holds the empty
// string.
const std::vector<std::string> kFreshKeys = {
    "my_face", "cellPhone", "token",         "passWord", "memberId", "isON",
    "name",    "sex",       "place",         "sign",     "realName", "cardId",
    "qq",      "ease",      "lastAttenDate", "lon",      "lat"};

using Tokens = std::vector<std::optional<std::string>>;

// One launch scenario: what is on disk before the launch and what the launch must do with it.
struct BootstrapCase {
    const char* name;
    // The file under Documents before the launch; none: no file.
    std::optional<std::string> fileText;
    // Entries written whole through AccountRecord before the launch; none: nothing is written this
    // way.
    std::optional<AccountRecord::Entries> record;
    // Every token the kit's connect was given, in order; empty means no connect, and a nullopt
    // entry means a connect made without a token.
    Tokens connects;
    // True when the launch must replace the record with kFreshKeys, all set to empty text; false
    // when it must leave the record exactly as it was.
    bool freshRecord;
};

// Lets gtest name a failing parameter by its case name instead of its bytes.
void PrintTo(const BootstrapCase& c, std::ostream* out) {
    *out << c.name;
}

// Wraps a body in an XML property list header and footer, giving a well-formed plist whose root is
// whatever the body holds.
std::string plistOf(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

}  // namespace

class BootstrapTest : public AppHarness, public ::testing::WithParamInterface<BootstrapCase> {};

TEST_P(BootstrapTest, PreparesTheRecordAndConnectsOnlyASignedInMember) {
    const BootstrapCase& c = GetParam();
    if (c.fileText) {
        ASSERT_TRUE(Paths::writeFileAtomically(AccountRecord::path(), *c.fileText));
    }
    if (c.record) {
        ASSERT_TRUE(AccountRecord::writeWhole(*c.record));
    }
    // Taken after the setup writes and before the launch, so an untouched record compares equal to
    // exactly what the case wrote.
    const Value before = record();
    // Without a position the home screen leaves the record's coordinates alone.
    LocationManager::simulate("off");

    launch();

    // A fresh record is never signed in, so those cases expect no connect at all.
    EXPECT_EQ(ImKit::shared().connectTokens, c.connects);
    const Value after = record();
    if (!c.freshRecord) {
        EXPECT_EQ(after, before);
        return;
    }
    // keys() is compared as a sequence, so an extra, missing or reordered key fails.
    EXPECT_EQ(after.keys(), kFreshKeys);
    for (const auto& [key, value] : after.entries()) {
        EXPECT_EQ(value, Value("")) << key;
    }
}

// The fresh-record cases are no file, a record without isON, text that is no plist, two damaged
// plists, a plist nested 100000 levels deep and an array root. The others keep the record: "ON"
// with rcToken connects with "rc-9", "ON" without one connects with no token, and "off", empty
// text and lower-case "on" connect nothing, so the check is exact and case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Records, BootstrapTest,
    ::testing::Values(
        BootstrapCase{"NoFile", std::nullopt, std::nullopt, {}, true},
        BootstrapCase{"NoIsOn", std::nullopt, AccountRecord::Entries{{"name", "Ace"}}, {}, true},
        BootstrapCase{
            "NotAPropertyList", std::string("\x01\x02 not a plist"), std::nullopt, {}, true},
        BootstrapCase{
            "KeyWithNulInBinary", DamagedPlists::utf16KeyWithNul(), std::nullopt, {}, true},
        BootstrapCase{"KeyWithNulInXml", DamagedPlists::xmlKeyWithNul(), std::nullopt, {}, true},
        BootstrapCase{"NestedTooDeep", DamagedPlists::nestedBinary(100000), std::nullopt, {}, true},
        BootstrapCase{"ArrayInsteadOfDictionary",
                      plistOf("<array><string>ON</string></array>"),
                      std::nullopt,
                      {},
                      true},
        BootstrapCase{
            "SignedIn",
            std::nullopt,
            AccountRecord::Entries{{"isON", "ON"}, {"rcToken", "rc-9"}, {"memberId", "42"}},
            {std::string("rc-9")},
            false},
        BootstrapCase{"SignedUpNeverSignedIn",
                      std::nullopt,
                      AccountRecord::Entries{{"isON", "ON"}, {"memberId", "42"}},
                      {std::nullopt},
                      false},
        BootstrapCase{"SignedOut",
                      std::nullopt,
                      AccountRecord::Entries{{"isON", "off"}, {"rcToken", "rc-9"}},
                      {},
                      false},
        BootstrapCase{"NeverSignedIn",
                      std::nullopt,
                      AccountRecord::Entries{{"isON", ""}, {"rcToken", "rc-9"}},
                      {},
                      false},
        BootstrapCase{"LowerCaseOn",
                      std::nullopt,
                      AccountRecord::Entries{{"isON", "on"}, {"rcToken", "rc-9"}},
                      {},
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// The connection answers on the kit's thread; the member's own user record is set
// on the main thread from the file as it is then.
class LoginImTest : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        ASSERT_TRUE(AccountRecord::writeWhole(
            AccountRecord::Entries{{"isON", "ON"},
                                   {"memberId", "42"},
                                   {"token", "tok"},
                                   {"rcToken", "rc-1"},
                                   {"name", "Ace"},
                                   {"avatar", "http://img.example/a.png"}}));
        // The hook keeps both callbacks and returns true, so the local service never answers and
        // each test answers for it.
        ImKit::shared().setTransport(std::make_shared<HookedImTransport>(
            [this](const std::optional<std::string>&, ImConnectSuccess& success,
                   ImConnectFailure& failure) {
                m_success = success;
                m_failure = failure;
                return true;
            }));
        launch();
        // m_success is only set if the launch called connect, which the isON "ON" record makes it
        // do.
        ASSERT_TRUE(m_success);
    }

    // Answers the connect from a thread other than the main one, as the kit does.
    template <typename Answer>
    void answerFromKitThread(Answer answer) {
        // Joining at once means the answer has run on the other thread before this returns, while
        // any work it hands to the main thread still waits for runPending or settle.
        std::thread kit(answer);
        kit.join();
    }

    ImConnectSuccess m_success;
    ImConnectFailure m_failure;
};

// A user-info source that never calls back; it is installed only so the test can see the success
// answer replace it.
class OtherUserInfoSource : public ImUserInfoSource {
public:
    void getUserInfoWithUserId(const std::string&,
                               std::function<void(std::optional<ImUserInfo>)>) override {}
};

TEST_F(LoginImTest, SuccessSetsTheCurrentUserOnTheMainThreadFromTheRecord) {
    auto other = std::make_shared<OtherUserInfoSource>();
    ImKit::shared().setUserInfoSource(other);

    answerFromKitThread([this] { m_success("42"); });
    // Right after the kit-thread answer the source is the app delegate again, yet no current user
    // is set: that step is left to the main thread.
    EXPECT_EQ(ImKit::shared().userInfoSource(),
              std::static_pointer_cast<ImUserInfoSource>(appDelegate()));
    EXPECT_FALSE(ImKit::shared().currentUser().has_value());

    // Read when the main thread gets to it, not when the kit answered.
    ASSERT_TRUE(
        AccountRecord::writeWhole(AccountRecord::Entries{{"isON", "ON"},
                                                         {"memberId", "42"},
                                                         {"name", "Bee"},
                                                         {"avatar", "http://img.example/b.png"}}));
    // The record was rewritten with Bee in between, so the user comes from the file as it is now,
    // not from the moment of the answer.
    runPending();
    EXPECT_EQ(ImKit::shared().currentUser(), (ImUserInfo{"42", "Bee", "http://img.example/b.png"}));
}

TEST_F(LoginImTest, FailuresChangeNothing) {
    const Value before = record();
    // Both error kinds run on one fixture. After each one nothing is shown or written, and
    // connectTokens staying at one shows that a failure starts no second connect.
    for (ImConnectError error : {ImConnectError::Error, ImConnectError::TokenIncorrect}) {
        answerFromKitThread([this, error] { m_failure(error); });
        settle();
        EXPECT_FALSE(ImKit::shared().currentUser().has_value());
        EXPECT_TRUE(alerts().empty());
        EXPECT_TRUE(toasts().empty());
        EXPECT_EQ(record(), before);
        EXPECT_EQ(ImKit::shared().connectTokens.size(), 1u);
    }
}

TEST_F(LoginImTest, AnAnswerAfterTheAppEndedIsDropped) {
    // Copied so the kit thread's lambda holds its own callback and does not read the fixture.
    auto success = m_success;
    Application::shared().terminate();
    answerFromKitThread([success] { success("42"); });
    runPending();
    EXPECT_FALSE(ImKit::shared().currentUser().has_value());
}

// Writes stopped before their rename leave temporary copies of the record (its
// tokens included) beside it; a launch removes them and nothing else.
class InterruptedWritesTest : public AppHarness {};

TEST_F(InterruptedWritesTest, ALaunchRemovesTheTemporaryFilesOfInterruptedWrites) {
    ASSERT_TRUE(AccountRecord::writeWhole(
        AccountRecord::Entries{{"isON", "off"}, {"token", "tok"}, {"rcToken", "rc-1"}}));
    const std::string folder = Paths::documents() + "/";
    struct Case {
        std::string name;
        bool stays;
    };
    // The cases show what is removed: a name with .plist.tmp. followed by exactly six letters or
    // digits, for any plist and not only info.plist. Five characters, a hyphen or dot, or a "!"
    // keep the file, as does a name without .plist.tmp.
    const std::vector<Case> cases = {
        {"info.plist.tmp.Ab12Cd", false},
        {"info.plist.tmp.zzzzzz", false},
        {"friends.plist.tmp.000000", false},
        {"info.plist", true},
        {"notes.tmp.txt", true},
        {"info.plist.tmp.short", true},
        {"info.plist.tmp.ab-c.d", true},
        {"info.plist.tmp.Ab12C!", true},
    };
    for (const auto& c : cases) {
        // info.plist is the record written above, so it is not overwritten with the dummy text.
        if (c.name != "info.plist") {
            ASSERT_TRUE(Paths::writeFileAtomically(folder + c.name, "<plist>token</plist>"));
        }
    }
    LocationManager::simulate("off");

    launch();

    for (const auto& c : cases) {
        EXPECT_EQ(Paths::exists(folder + c.name), c.stays) << c.name;
    }
    // The record itself, token included, survives the cleanup.
    EXPECT_EQ(AccountRecord::text("token"), "tok");
}
