/*
 * Tests NetTool's GET, JSON POST and multipart upload against a local FakeWebService, driving the
 * run loop by hand so time-outs and HUD lifetimes are counted in simulated seconds. Callbacks
 * record the result and the HUDs on the window at that moment, which shows the caller hears before
 * any notice appears. TearDown cancels requests and restores the shared tool's base URL and 10 s
 * time-out. The last test checks single creation in a child process.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Utils/Tools/NetTool.h"
#include "platform/device/Reachability.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/tools/ToolsTestApp.h"
#include "tests/support/FakeWebService.h"

namespace {

// A HUD on the window as the user sees it.
struct Notice {
    // The icon is empty for a HUD with no custom image, such as the spinner.
    ProgressHudMode mode;
    std::string text;
    std::string icon;
    bool operator==(const Notice&) const = default;
};

// Lets gtest print a Notice in failure messages, with the mode shown as its number.
void PrintTo(const Notice& notice, std::ostream* os) {
    *os << "{" << static_cast<int>(notice.mode) << ", \"" << notice.text << "\", \"" << notice.icon
        << "\"}";
}

Notice errorNotice(const std::string& text) {
    return {ProgressHudMode::CustomView, text, "error.png"};
}

Notice successNotice(const std::string& text) {
    return {ProgressHudMode::CustomView, text, "success.png"};
}

Notice spinnerNotice(const std::string& text) {
    return {ProgressHudMode::Indeterminate, text, ""};
}

// What the caller's callbacks saw, and the HUDs on the window at that moment.
struct Outcome {
    // Each callback overwrites the answer or error and the snapshot, while callbacks counts every
    // call.
    std::optional<Value> answer;
    std::optional<HttpError> error;
    std::vector<Notice> noticesAtCallback;
    int callbacks = 0;
};

class NetToolTest : public ToolsTestApp {
protected:
    void TearDown() override {
        NetTool::cancleRequest();
        RunLoop::main().settle();
        NetTool::baseUrlString("");
        NetTool::setTimeoutInterval(10);
        ToolsTestApp::TearDown();
    }

    std::vector<Notice> notices() const {
        std::vector<Notice> shown;
        for (const auto& hud : windowHuds()) {
            shown.push_back({hud->mode(), hud->labelText(),
                             hud->customImage() ? hud->customImage()->name() : ""});
        }
        return shown;
    }

    // The callbacks capture this. TearDown cancels and settles before the fixture goes, so none
    // runs after it.
    HttpRequestManager::Success onSuccess() {
        return [this](const Value& answer) {
            m_outcome.answer = answer;
            m_outcome.noticesAtCallback = notices();
            ++m_outcome.callbacks;
        };
    }
    HttpRequestManager::Failure onFailure() {
        return [this](const HttpError& error) {
            m_outcome.error = error;
            m_outcome.noticesAtCallback = notices();
            ++m_outcome.callbacks;
        };
    }

    void request(const std::string& url, const Value& params = Value()) {
        NetTool::requestWithUrlString(url, params, onSuccess(), onFailure());
    }
    void upload(const std::string& url, const Value& params) {
        NetTool::uploadFileWithUrlString(url, m_photo, "avatar", params, onSuccess(), onFailure());
    }

    FakeWebService m_service;
    Outcome m_outcome;
    // Compared byte for byte with what the service receives.
    const Bytes m_photo = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',
                           'F',  'I',  'F',  0x00, 0xFF, 0xD9};
};

// A full URL is used as given, with the parameters put into the query. A relative one is joined to
// baseUrlString. The shared tool's own HUD is never added to a view.
TEST_F(NetToolTest, GetGoesToTheUrlAsGivenThenWithThePrefix) {
    m_service.answerJson("GET", "/v2/films",
                         Value::dictionary({{"code", "1"}, {"data", Value::array({"f1"})}}));

    request(m_service.url("/v2/films"), Value::dictionary({{"eventId", 7}}));
    RunLoop::main().settle();
    auto sent = m_service.lastRequest("/v2/films");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->target, "/v2/films?eventId=7");
    ASSERT_TRUE(m_outcome.answer);
    EXPECT_EQ((*m_outcome.answer)["data"], Value::array({"f1"}));
    EXPECT_TRUE(notices().empty()) << "the request's own HUD is never on a view";

    m_service.clear();
    NetTool::baseUrlString(m_service.url("/v2"));
    request("/films");  // none parameters: an empty query
    RunLoop::main().settle();
    sent = m_service.lastRequest("/v2/films");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->target, "/v2/films");
    EXPECT_EQ(m_outcome.callbacks, 2);
    EXPECT_FALSE(NetTool::shareNetTool()->hud()->superview());
}

// The whole parameter dictionary goes as a JSON body with an empty query. The text/plain answer is
// still parsed as JSON.
TEST_F(NetToolTest, PostSendsTheParametersAsJson) {
    m_service.answer("POST", "/v2/films/like", 200, R"({"code":"1"})", "text/plain");
    const Value params =
        Value::dictionary({{"filmId", 12}, {"tags", Value::array({"a", "b"})}, {"name", "李 &"}});
    NetTool::shareNetTool()->postRequestWithUrlString(m_service.url("/v2/films/like"), params,
                                                      onSuccess(), onFailure());
    RunLoop::main().settle();

    auto sent = m_service.lastRequest("/v2/films/like");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->header("Content-Type"), "application/json");
    EXPECT_EQ(sent->json(), params);
    EXPECT_TRUE(sent->queryItems.empty());
    ASSERT_TRUE(m_outcome.answer);
    EXPECT_EQ((*m_outcome.answer)["code"], Value("1"));
}

// JSON, JavaScript, plain-text and HTML types pass, ignoring their parameters, if the body parses
// as JSON with status 200. XML, an HTML page, an empty body and status 500 fail. The error notice
// appears only after the callback.
TEST_F(NetToolTest, AnswerMustBeJsonOfAnAcceptedType) {
    struct Case {
        int status;
        std::string body;
        std::string contentType;
        bool succeeds;
    };
    const std::vector<Case> cases = {
        {200, R"({"a":1})", "application/json", true},
        {200, R"({"a":1})", "text/json; charset=utf-8", true},
        {200, R"({"a":1})", "text/javascript", true},
        {200, R"({"a":1})", "text/plain", true},
        {200, R"([{"a":1}])", "text/html", true},
        {200, R"({"a":1})", "text/xml", false},
        {200, "<html>busy</html>", "text/html", false},
        {200, "", "application/json", false},
        {500, R"({"a":1})", "application/json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType + " " + c.body);
        m_outcome = {};
        m_service.answer("GET", "/v2/films", c.status, c.body, c.contentType);
        request(m_service.url("/v2/films"));
        RunLoop::main().settle(0);
        ASSERT_EQ(m_outcome.callbacks, 1);
        EXPECT_EQ(m_outcome.answer.has_value(), c.succeeds);
        EXPECT_TRUE(m_outcome.noticesAtCallback.empty()) << "the caller hears first";
        const std::vector<Notice> expected =
            c.succeeds ? std::vector<Notice>{} : std::vector<Notice>{errorNotice("请求失败")};
        EXPECT_EQ(notices(), expected);
        // Outlasts the notice, so the next case starts with an empty window.
        RunLoop::main().advance(2);  // the notice goes
    }
}

// With the default 10 s time-out, nothing happens at 9.9 s and the request fails with -1001 by
// 10.1 s. The notice is still shown 1.2 s later and is gone by 1.8 s.
TEST_F(NetToolTest, TimeOutFailsThenShowsTheErrorIconFor1Point3Seconds) {
    m_service.hold("GET", "/v2/films");
    request(m_service.url("/v2/films"));
    // hold keeps the request unanswered until release, and waiting here makes the clock count from
    // the sending.
    ASSERT_TRUE(m_service.waitForRequests("GET", "/v2/films"));
    RunLoop::main().advance(9.9);
    EXPECT_EQ(m_outcome.callbacks, 0);

    RunLoop::main().advance(0.2);
    ASSERT_TRUE(m_outcome.error);
    EXPECT_EQ(m_outcome.error->code, -1001);
    EXPECT_TRUE(m_outcome.noticesAtCallback.empty());
    EXPECT_EQ(notices(), std::vector<Notice>{errorNotice("请求超时")});
    ASSERT_EQ(windowHuds().size(), 1u);
    EXPECT_TRUE(windowHuds()[0]->isShown());

    RunLoop::main().advance(1.1);
    EXPECT_TRUE(windowHuds()[0]->isShown());
    RunLoop::main().advance(0.6);  // the hide at 1.3 s and its fade
    EXPECT_TRUE(notices().empty()) << "removed from the window once hidden";
    EXPECT_EQ(m_outcome.callbacks, 1);
    m_service.release("GET", "/v2/films");
}

// A 3 s interval moves the failure: nothing at 2.9 s, a time-out by 3.1 s.
TEST_F(NetToolTest, TimeOutFollowsSetTimeoutInterval) {
    NetTool::setTimeoutInterval(3);
    m_service.hold("GET", "/v2/films");
    request(m_service.url("/v2/films"));
    ASSERT_TRUE(m_service.waitForRequests("GET", "/v2/films"));
    RunLoop::main().advance(2.9);
    EXPECT_EQ(m_outcome.callbacks, 0);
    RunLoop::main().advance(0.2);
    ASSERT_TRUE(m_outcome.error);
    EXPECT_EQ(m_outcome.error->code, HttpError::kTimedOut);
    m_service.release("GET", "/v2/films");
}

// Each held request calls back once with kCancelled and adds its own failure notice, so two stand
// side by side.
TEST_F(NetToolTest, CancelFailsEveryRequestInFlight) {
    m_service.hold("GET", "/v2/films");
    request(m_service.url("/v2/films"));
    request(m_service.url("/v2/films"));
    ASSERT_TRUE(m_service.waitForRequests("GET", "/v2/films", 2));
    NetTool::cancleRequest();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(m_outcome.callbacks, 2);
    ASSERT_TRUE(m_outcome.error);
    EXPECT_EQ(m_outcome.error->code, HttpError::kCancelled);
    EXPECT_EQ(notices(), (std::vector<Notice>{errorNotice("请求失败"), errorNotice("请求失败")}));
    m_service.release("GET", "/v2/films");
}

// When the probe reports no network, nothing is sent, neither callback runs, and only the
// no-network notice shows.
TEST_F(NetToolTest, UploadWithoutNetworkSendsNothingAndCallsNothing) {
    Reachability::setSimulatedStatus(Reachability::Status::NotReachable);
    upload(m_service.url("/v2/me/avatar"), Value::dictionary({{"userId", "42"}}));
    RunLoop::main().settle(0);
    EXPECT_EQ(m_outcome.callbacks, 0);
    EXPECT_TRUE(m_service.requests().empty());
    EXPECT_EQ(notices(), std::vector<Notice>{errorNotice("网络不可用,请检查网络")});
    EXPECT_FALSE(Reachability::probedAddresses().empty()) << "it asked the probe";
}

// The spinner appears as soon as the upload starts. The fields keep their order, and the image is
// one part named by the given field. The spinner is still up at the callback, and the success
// notice is added beside it.
TEST_F(NetToolTest, UploadSendsFieldsAndTheImagePart) {
    m_service.answerJson("POST", "/v2/me/avatar",
                         Value::dictionary({{"code", "1"}, {"url", "http://img/a.jpg"}}));
    NetTool::baseUrlString(m_service.url("/v2"));
    upload("/me/avatar", Value::dictionary({{"userId", "42"}, {"accessToken", "tok"}}));
    EXPECT_EQ(notices(), std::vector<Notice>{spinnerNotice("上传中,请稍后...")});
    RunLoop::main().settle(0);

    auto sent = m_service.lastRequest("/v2/me/avatar");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->fields, (NameValueList{{"userId", "42"}, {"accessToken", "tok"}}));
    ASSERT_EQ(sent->files.size(), 1u);
    EXPECT_EQ(sent->files[0].name, "avatar");
    EXPECT_EQ(sent->files[0].fileName, "avatar.jpg");
    EXPECT_EQ(sent->files[0].contentType, "image/jpeg");
    EXPECT_EQ(sent->files[0].data, m_photo);

    ASSERT_TRUE(m_outcome.answer);
    EXPECT_EQ((*m_outcome.answer)["url"], Value("http://img/a.jpg"));
    EXPECT_EQ(m_outcome.noticesAtCallback, std::vector<Notice>{spinnerNotice("上传中,请稍后...")});
    EXPECT_EQ(notices(),
              (std::vector<Notice>{spinnerNotice("上传中,请稍后..."), successNotice("上传成功")}));
}

// The status reaches the failure callback as statusCode, and the upload-failed notice joins the
// spinner.
TEST_F(NetToolTest, UploadFailureShowsUploadFailed) {
    m_service.answer("POST", "/v2/me/avatar", 413, "too large", "text/plain");
    upload(m_service.url("/v2/me/avatar"), Value::dictionary());
    RunLoop::main().settle(0);
    ASSERT_TRUE(m_outcome.error);
    EXPECT_EQ(m_outcome.error->statusCode, 413);
    EXPECT_EQ(notices(),
              (std::vector<Notice>{spinnerNotice("上传中,请稍后..."), errorNotice("上传失败")}));
}

// In a fresh process (the shared instance may exist already in this one): many
// threads asking first get one instance.
TEST(NetToolSharedTest, CreatedOnceUnderConcurrentFirstCalls) {
    // In the threadsafe style the test binary is run again for the child, so the child starts with
    // no shared instance.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<bool> go{false};
            std::vector<NetTool*> seen(16, nullptr);
            std::vector<std::thread> threads;
            for (std::size_t i = 0; i < seen.size(); ++i) {
                // Threads spin on go so their first calls start together.
                threads.emplace_back([&, i] {
                    while (!go) {
                    }
                    seen[i] = NetTool::shareNetTool().get();
                });
            }
            go = true;
            for (auto& thread : threads) {
                thread.join();
            }
            const auto tool = NetTool::shareNetTool();
            bool same = tool != nullptr && tool->timeoutInterval == 10 &&
                        tool->requestSerialization == RequestSerialization::Json;
            for (NetTool* one : seen) {
                // The child exits with 1 if any thread saw another instance, or if the default 10
                // s time-out or JSON serialization is not set.
                same = same && one == tool.get();
            }
            std::exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
