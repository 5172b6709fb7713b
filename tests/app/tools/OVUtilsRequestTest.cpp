/*
 * Drives OVUtils' GET and POST helpers against a FakeWebService and records in an Outcome what the
 * screen's callbacks received and which toasts were on the window at that moment. A GET hands the
 * body to the screen as JSON and may then toast a message tied to the answer's code. A POST hands
 * over raw bytes, sends fields as multipart form data by default, and on failure toasts before it
 * calls back. RequestOptions can silence those toasts, add file parts or switch to form encoding.
 * Tests settle or advance the main run loop so that answers, timeouts and toast removal happen at
 * known times.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/tools/ToolsTestApp.h"
#include "tests/support/FakeWebService.h"

namespace {

// Copies the bytes one to one into a string, so the raw answer can be compared with the body the
// service was told to send.
std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// What a screen's callbacks saw, and the toasts on the window at that moment.
struct Outcome {
    std::optional<std::string> answer;
    std::optional<Value> json;  // what a GET's screen got
    std::optional<HttpError> error;
    // This snapshot is taken inside the callback, which is how tests tell whether a toast came
    // before or after the screen's code ran.
    std::vector<std::string> toastsAtCallback;
    // Counts every callback, success or failure alike, so a doubled or missing call shows.
    int callbacks = 0;
};

class OVUtilsRequestTest : public ToolsTestApp {
protected:
    void get(const std::string& path, const Value& parameters = Value()) {
        OVUtils::sendNetWorkWithUrl(m_service.url(path), parameters, onJson(), onFailure());
    }
    // m_bodyCalled records whether OVUtils ever runs this form-body callback; the field test below
    // expects it never to.
    void post(const std::string& path, const Value& parameters = Value()) {
        OVUtils::postDataWithUrl(
            m_service.url(path), parameters,
            [this](MultipartFormData& form) {
                m_bodyCalled = true;
                form.appendFile({1}, "file", "a.jpg", "image/jpeg");
            },
            onSuccess(), onFailure(), m_screen);
    }
    // All three factories capture this and write the same Outcome, so tests reset m_outcome
    // between requests.
    OVUtils::Success onSuccess() {
        return [this](const Bytes& bytes) {
            m_outcome.answer = text(bytes);
            m_outcome.toastsAtCallback = toastTexts();
            ++m_outcome.callbacks;
        };
    }
    OVUtils::JsonSuccess onJson() {
        return [this](const Value& answer) {
            m_outcome.json = answer;
            m_outcome.toastsAtCallback = toastTexts();
            ++m_outcome.callbacks;
        };
    }
    OVUtils::Failure onFailure() {
        return [this](const HttpError& error) {
            m_outcome.error = error;
            m_outcome.toastsAtCallback = toastTexts();
            ++m_outcome.callbacks;
        };
    }

    FakeWebService m_service;
    std::shared_ptr<ViewController> m_screen = std::make_shared<ViewController>();
    Outcome m_outcome;
    bool m_bodyCalled = false;
};

// Every answer here is served as text/html, yet the screen still gets the body parsed as JSON.
// Bodies that do not parse reach it as an empty Value and not as a failure.
TEST_F(OVUtilsRequestTest, GetShowsKnownCodeMessageAfterTheScreensCallback) {
    const Value knownCode = Value::dictionary({{"code", "1001"}, {"msg", "x"}});
    struct Case {
        std::string body;
        Value screenGets;  // the answer read as JSON, whatever the content type
        std::vector<std::string> toasts;
    };
    // Only "1001" and 4005 bring a toast, and 4005 arrives as a number, so the code is matched in
    // either form. Codes "1" and "-2", a missing code, a code inside an array, and unparsable
    // bodies bring none.
    const std::vector<Case> cases = {
        {R"({"code":"1001","msg":"x"})", knownCode, {"已经是好友"}},
        {R"({"code":4005})", Value::dictionary({{"code", 4005}}), {"参数缺失"}},
        {R"({"code":"1","data":[]})",
         Value::dictionary({{"code", "1"}, {"data", Value::array()}}),
         {}},
        {R"({"code":"-2"})", Value::dictionary({{"code", "-2"}}), {}},
        {R"({"msg":"no code"})", Value::dictionary({{"msg", "no code"}}), {}},
        {R"([{"code":"1001"}])", Value::array({Value::dictionary({{"code", "1001"}})}), {}},
        {R"({"code":"1001","msg":)", Value(), {}},  // cut short: no code either
        {"<html>not json</html>", Value(), {}},
        {"", Value(), {}},
    };
    for (const auto& c : cases) {
        m_service.answer("GET", "/v2/friends/apply", 200, c.body, "text/html");
        m_outcome = {};
        get("/v2/friends/apply");
        // A toast shown after the callback is still on the window here to be read.
        RunLoop::main().settle(0);  // the answer, without moving the clock
        EXPECT_EQ(m_outcome.callbacks, 1) << c.body;
        ASSERT_TRUE(m_outcome.json) << c.body;
        EXPECT_EQ(*m_outcome.json, c.screenGets) << c.body;
        // The code keeps its JSON type: a string code stays a string and 4005 stays a number.
        EXPECT_EQ((*m_outcome.json)["code"].type(), c.screenGets["code"].type()) << c.body;
        EXPECT_TRUE(m_outcome.toastsAtCallback.empty()) << c.body << ": the screen goes first";
        EXPECT_EQ(toastTexts(), c.toasts) << c.body;
        // Three seconds outlasts the toast's two-second life, so the next case starts with an
        // empty window.
        RunLoop::main().advance(3);  // let the toast go
    }
}

// Every parameter, the integer page included, arrives as query text, with the space, the & and the
// non-ASCII text all surviving the encoding.
TEST_F(OVUtilsRequestTest, GetSendsParametersInTheQuery) {
    m_service.answerJson("GET", "/v2/clubs/around", Value::array());
    get("/v2/clubs/around",
        Value::dictionary(
            {{"lon", "121.473701"}, {"lat", "31.230416"}, {"name", "上海 & co"}, {"page", 2}}));
    RunLoop::main().settle();
    auto request = m_service.lastRequest("/v2/clubs/around");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->query("lon"), "121.473701");
    EXPECT_EQ(request->query("name"), "上海 & co");
    EXPECT_EQ(request->query("page"), "2");
    EXPECT_EQ(m_outcome.json, Value::array());
}

// A 500 reaches the failure callback with kBadServerResponse, the status and the raw body, and the
// body's code is never looked at.
TEST_F(OVUtilsRequestTest, GetFailuresShowNothing) {
    m_service.answer("GET", "/v2/teams", 500, R"({"code":"1001"})");
    get("/v2/teams");
    RunLoop::main().settle();
    ASSERT_TRUE(m_outcome.error);
    EXPECT_EQ(m_outcome.error->code, HttpError::kBadServerResponse);
    EXPECT_EQ(m_outcome.error->statusCode, 500);
    EXPECT_FALSE(m_outcome.json);
    EXPECT_EQ(std::string(m_outcome.error->body.begin(), m_outcome.error->body.end()),
              R"({"code":"1001"})");
    EXPECT_TRUE(toastTexts().empty()) << "not even the code's message";
}

TEST_F(OVUtilsRequestTest, GetTimesOutAfterSixtySeconds) {
    m_service.hold("GET", "/v2/slides");
    get("/v2/slides");
    ASSERT_TRUE(m_service.waitForRequests("GET", "/v2/slides"));
    // runUntilIdle flushes whatever is already due without moving the clock, which shows that
    // nothing is due at 59 s. By 60.5 s the GET has failed once with kTimedOut.
    RunLoop::main().advance(59);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(m_outcome.callbacks, 0);
    RunLoop::main().advance(1.5);
    RunLoop::main().settle();
    ASSERT_TRUE(m_outcome.error);
    EXPECT_EQ(m_outcome.error->code, HttpError::kTimedOut);
    EXPECT_EQ(m_outcome.callbacks, 1);
    EXPECT_TRUE(toastTexts().empty());
    m_service.release("GET", "/v2/slides");
}

// A "-2" answer passes through untouched. The memberIds array goes out as repeated memberIds[]
// fields, with its numbers turned into text.
TEST_F(OVUtilsRequestTest, PostSendsFieldsOnlyAndPassesEveryAnswerThrough) {
    m_service.answer("POST", "/v2/me/teams/invite", 200, R"({"code":"-2","msg":"elsewhere"})");
    post("/v2/me/teams/invite", Value::dictionary({{"userId", "42"},
                                                   {"accessToken", "tok"},
                                                   {"teamId", 9},
                                                   {"memberIds", Value::array({"7", 8, "9"})}}));
    RunLoop::main().settle();

    auto request = m_service.lastRequest("/v2/me/teams/invite");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->field("userId"), "42");
    EXPECT_EQ(request->field("teamId"), "9");
    EXPECT_EQ(request->fieldValues("memberIds[]"), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_FALSE(request->field("memberIds"));
    EXPECT_TRUE(request->files.empty());
    EXPECT_FALSE(m_bodyCalled) << "the body callback is ignored";
    auto contentType = request->header("Content-Type");
    ASSERT_TRUE(contentType);
    // rfind(prefix, 0) == 0 checks that the header starts with the type, which leaves room for a
    // boundary parameter after it.
    EXPECT_EQ(contentType->rfind("multipart/form-data", 0), 0u);

    EXPECT_EQ(m_outcome.answer, R"({"code":"-2","msg":"elsewhere"})");
    EXPECT_TRUE(toastTexts().empty()) << "the screen handles -2 itself";
}

// A 503 and a dropped connection both show the 请求失败! toast before the failure callback runs, as
// the snapshot taken in the callback shows.
TEST_F(OVUtilsRequestTest, PostFailureToastsBeforeTheScreensCallback) {
    m_service.answer("POST", "/teams/store", 503, "busy", "text/plain");
    m_service.drop("POST", "/teams/drop");
    for (const char* path : {"/teams/store", "/teams/drop"}) {
        m_outcome = {};
        post(path);
        RunLoop::main().settle();
        ASSERT_TRUE(m_outcome.error) << path;
        EXPECT_EQ(m_outcome.toastsAtCallback, (std::vector<std::string>{"请求失败!"})) << path;
        RunLoop::main().advance(3);
    }
}

TEST_F(OVUtilsRequestTest, PostTimeOutToastsThenFails) {
    m_service.hold("POST", "/v2/register");
    post("/v2/register", Value::dictionary({{"cellphone", "13812345678"}}));
    ASSERT_TRUE(m_service.waitForRequests("POST", "/v2/register"));
    // 61 s passes the sixty-second limit, and a POST timeout also toasts before the callback.
    RunLoop::main().advance(61);
    RunLoop::main().settle();
    ASSERT_TRUE(m_outcome.error);
    EXPECT_EQ(m_outcome.error->code, HttpError::kTimedOut);
    EXPECT_EQ(m_outcome.toastsAtCallback, (std::vector<std::string>{"请求失败!"}));
    m_service.release("POST", "/v2/register");
}

// quiet() silences both kinds of toast, the code message after a GET and the failure toast before
// a POST's failure callback. Each callback still runs exactly once.
TEST_F(OVUtilsRequestTest, QuietRequestsShowNoToastOfTheirOwn) {
    const auto quiet = OVUtils::RequestOptions::quiet();
    m_service.answer("GET", "/v2/clubs/7", 200, R"({"code":"1001"})");
    OVUtils::sendNetWorkWithUrl(quiet, m_service.url("/v2/clubs/7"), Value(), onJson(),
                                onFailure());
    RunLoop::main().settle(0);
    ASSERT_TRUE(m_outcome.json);
    EXPECT_EQ((*m_outcome.json)["code"], Value("1001"));
    EXPECT_TRUE(toastTexts().empty()) << "no code message after a quiet GET";

    m_service.answer("POST", "/v2/register", 503, "busy", "text/plain");
    m_outcome = {};
    // This overload takes neither a body callback nor a screen.
    OVUtils::postDataWithUrl(quiet, m_service.url("/v2/register"),
                             Value::dictionary({{"cellphone", "13812345678"}}), onSuccess(),
                             onFailure());
    RunLoop::main().settle(0);
    ASSERT_TRUE(m_outcome.error);
    EXPECT_EQ(m_outcome.callbacks, 1);
    EXPECT_TRUE(toastTexts().empty()) << "no 请求失败! after a quiet POST";
}

// The withFileParts callback does run. Its file arrives byte for byte, with its name and content
// type, beside the ordinary fields.
TEST_F(OVUtilsRequestTest, FilePartsAreSentBesideTheFields) {
    m_service.answer("POST", "/v2/teams/store", 200, R"({"code":"1"})");
    const Bytes badge{0xFF, 0xD8, 0xFF, 0xD9};
    OVUtils::postDataWithUrl(
        OVUtils::RequestOptions().withFileParts([badge](MultipartFormData& form) {
            form.appendFile(badge, "avatar", "team.jpg", "image/jpeg");
        }),
        m_service.url("/v2/teams/store"), Value::dictionary({{"name", "战队"}, {"userId", "42"}}),
        onSuccess(), onFailure());
    RunLoop::main().settle();

    auto request = m_service.lastRequest("/v2/teams/store");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->field("name"), "战队");
    EXPECT_EQ(request->field("userId"), "42");
    const RecordedFile* file = request->file("avatar");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileName, "team.jpg");
    EXPECT_EQ(file->contentType, "image/jpeg");
    EXPECT_EQ(file->data, badge);
    EXPECT_EQ(m_outcome.answer, R"({"code":"1"})");
}

// withFormEncoding, chained after quiet(), switches the body to URL-encoded form, and the fields
// still read back unchanged.
TEST_F(OVUtilsRequestTest, FormEncodedPostSendsNoMultipartBody) {
    m_service.answer("POST", "/v2/footprints/store", 200, "ok", "text/plain");
    OVUtils::postDataWithUrl(
        OVUtils::RequestOptions::quiet().withFormEncoding(), m_service.url("/v2/footprints/store"),
        Value::dictionary({{"userId", "42"}, {"lon", "121.473701"}}), onSuccess(), onFailure());
    RunLoop::main().settle();

    auto request = m_service.lastRequest("/v2/footprints/store");
    ASSERT_TRUE(request);
    auto contentType = request->header("Content-Type");
    ASSERT_TRUE(contentType);
    EXPECT_EQ(contentType->rfind("application/x-www-form-urlencoded", 0), 0u);
    EXPECT_EQ(request->field("userId"), "42");
    EXPECT_EQ(request->field("lon"), "121.473701");
    EXPECT_EQ(m_outcome.answer, "ok");
}
