/*
 * Tests the configuration accessors, the response envelope reader, the host reachability probe,
 * and the path and date helpers. The AppConfig test shows a stored service setting replacing the
 * base address. It also shows that, for the messaging key, a settings entry wins over an
 * environment variable, which in turn wins over the built-in value.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/Helper.h"
#include "Utils/Tools/HostReachability.h"
#include "Utils/Tools/NSStringCommon.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "tests/app/tools/ToolsTestApp.h"

class AppConfigTest : public ToolsTestApp {};

// The API address is the base, then the v2 prefix, then the path. The key checks compare only
// lengths, not values.
TEST_F(AppConfigTest, DefaultsAndOverrides) {
    EXPECT_EQ(AppConfig::serviceBaseURL(), "http://api.zantor.com");
    EXPECT_EQ(AppConfig::apiURL("/clubs/around"), "http://api.zantor.com/v2/clubs/around");
    EXPECT_EQ(AppConfig::imAppKey().size(), 13u);
    EXPECT_EQ(AppConfig::shareAppId().size(), 18u);
    EXPECT_EQ(AppConfig::analyticsKey().size(), 24u);
    EXPECT_EQ(AppConfig::reachabilityAddress(), "http://www.baidu.com");

    // The trailing slash of this setting is not doubled in the joined address. The environment
    // variable set below is removed at the end so it does not reach later tests.
    Settings::set("service", "http://127.0.0.1:8080/");
    EXPECT_EQ(AppConfig::apiURL("/login"), "http://127.0.0.1:8080/v2/login");

    ::setenv("ZANTOR_IM_APPKEY", "from-environment", 1);
    EXPECT_EQ(AppConfig::imAppKey(), "from-environment");
    Settings::set("im.appkey", "from-flag");
    EXPECT_EQ(AppConfig::imAppKey(), "from-flag");
    ::unsetenv("ZANTOR_IM_APPKEY");
}

// The code is read as text whether the JSON holds a number or a string. With no code, as for a
// bare array or unparsable text, it reads "(null)" and msg is empty. list gives the data array, or
// the top-level array itself, and is empty for an object. Success means the code text is exactly
// "1".
TEST(ResponseEnvelopeReading, CodeMsgDataAndLists) {
    struct Case {
        std::string json;
        std::string code;
        std::string msg;
        std::size_t listSize;
    };
    const std::vector<Case> cases = {
        {R"({"code":1,"msg":"ok","data":[{"id":1},{"id":2}]})", "1", "ok", 2},
        {R"({"code":"-2","msg":"elsewhere"})", "-2", "elsewhere", 0},
        {R"({"code":1001,"msg":5,"data":{"a":1}})", "1001", "5", 0},
        {R"([{"clubId":1}])", "(null)", "", 1},
        {"not json", "(null)", "", 0},
    };
    for (const auto& c : cases) {
        const Value answer = ResponseEnvelope::parse(Bytes(c.json.begin(), c.json.end()));
        EXPECT_EQ(ResponseEnvelope::code(answer), c.code) << c.json;
        EXPECT_EQ(ResponseEnvelope::msg(answer), c.msg) << c.json;
        EXPECT_EQ(ResponseEnvelope::list(answer).size(), c.listSize) << c.json;
        EXPECT_EQ(ResponseEnvelope::isSuccess(answer), c.code == "1") << c.json;
    }
}

class HostReachabilityTest : public ToolsTestApp {};

// Wi-Fi and cellular both count as reachable. Each status call builds a new probe for the
// configured address, so the pointer changes.
TEST_F(HostReachabilityTest, ProbesTheConfiguredAddress) {
    const std::vector<std::pair<Reachability::Status, bool>> cases = {
        {Reachability::Status::ReachableViaWiFi, true},
        {Reachability::Status::ReachableViaWWAN, true},
        {Reachability::Status::NotReachable, false},
    };
    for (const auto& [status, reachable] : cases) {
        Reachability::setSimulatedStatus(status);
        EXPECT_EQ(HostReachability::currentReachabilityStatus(), reachable);
    }
    auto first = HostReachability::currentProbe();
    HostReachability::currentReachabilityStatus();
    EXPECT_NE(HostReachability::currentProbe(), first) << "each call replaces the probe";
    EXPECT_EQ(HostReachability::currentProbe()->address(), "http://www.baidu.com");
}

class NSStringCommonFilesTest : public ToolsTestApp {};

TEST_F(NSStringCommonFilesTest, PathsAndDates) {
    EXPECT_EQ(NSStringCommon::cachePath(), Paths::caches());
    EXPECT_EQ(NSStringCommon::documentPath(), Paths::documents());
    const std::string images = NSStringCommon::imageCachePath();
    EXPECT_EQ(images, Paths::caches() + "/Images");
    EXPECT_TRUE(Paths::exists(images));

    // Zero formats as the epoch, so formatting works in UTC.
    EXPECT_EQ(NSStringCommon::dateWithSeconds(0), "1970-01-01 00:00:00");
    EXPECT_EQ(NSStringCommon::dateWithSeconds(1457481600), "2016-03-09 00:00:00");

    // Parsing reads the text eight hours ahead of UTC, so the 08:00 text maps back to the count
    // that formats as midnight. Unparsable text falls back to the current time.
    const double parsed = NSStringCommon::dateFromString("2016-03-09 08:00");
    EXPECT_EQ(parsed, 1457481600) << "Shanghai time";
    EXPECT_EQ(NSStringCommon::dateFromString("garbage"), DateFormat::now());
    EXPECT_EQ(NSStringCommon::getCurrentTimeWwithdateformatter("yyyy"),
              DateFormat::format(DateFormat::now(), "yyyy"));

    // The month and day come back as two-digit text.
    const Value today = Helper::getTodayDate();
    EXPECT_EQ(today["year"].string(), DateFormat::format(DateFormat::now(), "yyyy"));
    EXPECT_EQ(today["month"].string().size(), 2u);
    EXPECT_EQ(today["day"].string().size(), 2u);
}
