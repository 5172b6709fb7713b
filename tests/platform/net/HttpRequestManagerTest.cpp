/*
 * Tests HttpRequestManager against NetTest's FakeWebService. It covers how GET queries and form,
 * multipart and JSON POST bodies reach the server, and how answers are decoded or mapped to
 * HttpError codes. It also covers timeouts on the run loop clock, cancelling, the per-host
 * connection limit, and callbacks running once on the main thread. Each test sends through a
 * manager, settles or advances RunLoop::main(), then reads the Outcome filled by onSuccess or
 * onFailure and what the service recorded. RefusingPort gives an address that refuses connections,
 * and TurnstileRoute holds requests inside the service until the test lets them through, so
 * concurrency can be counted.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "tests/platform/net/NetTestFixture.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Turns text into Bytes, the type that error bodies and synchronous fetches are compared with.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A loopback port that is bound but not listening: connecting to it is refused, and
// no other test can take it meanwhile.
class RefusingPort {
public:
    // Binds port 0 on loopback so the system picks a free port, then reads that port back with
    // getsockname; with no listen, connections to it are refused while the socket holds the port.
    RefusingPort() : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    // Closing the socket releases the port when the test ends.
    ~RefusingPort() { close(m_fd); }
    int port() const { return m_port; }

private:
    int m_fd;
    int m_port = 0;
};

// Answers requests one at a time as the test lets them through, counting how many
// are inside the service at once. Lets every request through when it goes.
class TurnstileRoute {
public:
    explicit TurnstileRoute(FakeWebService& service, const std::string& path)
        : m_state(std::make_shared<State>()) {
        // The handler runs inside the service and captures the shared State, so the state stays
        // valid even if the route goes away first.
        service.answer("GET", path, [state = m_state](const RecordedRequest& request) {
            std::unique_lock lock(state->mutex);
            // Counts the request in before waiting, so peak records how many were inside at once.
            state->peak = std::max(state->peak, ++state->inside);
            // Blocks until a pass is available, and each request that leaves uses up one pass.
            state->turned.wait(lock, [&] { return state->passes > 0; });
            --state->passes;
            --state->inside;
            Reply reply;
            // Echoes the n query value, or ? if absent, so each answer shows which request it was.
            reply.body = request.query("n").value_or("?");
            reply.contentType = "text/plain";
            return reply;
        });
    }
    // Lets through 1 << 20 = 1048576 requests when the route goes, so no handler is left waiting
    // on the condition.
    ~TurnstileRoute() { let(1 << 20); }

    // passes changes under the mutex, and notify_all wakes every waiter to recheck it after the
    // lock is released.
    void let(int count) {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->passes += count;
        }
        m_state->turned.notify_all();
    }
    int peak() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->peak;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable turned;
        // Requests currently blocked in the handler.
        int inside = 0;
        // The largest value inside has reached.
        int peak = 0;
        // Requests allowed to leave that have not yet left.
        int passes = 0;
    };
    std::shared_ptr<State> m_state;
};

class HttpRequestManagerTest : public NetTest {};

TEST_F(HttpRequestManagerTest, GetSendsTheQueryInOrderWithRepeatedKeys) {
    service.answerJson("GET", "/v2/members", Value::dictionary({{"code", Value("1")}}));
    // The name mixes CJK, a space and an ampersand, and must arrive decoded back to the same text.
    auto params = Value::dictionary({{"page", Value(2)}, {"name", Value("李 四&")}});
    params.set("memberIds", Value::array({Value(5), Value(6)}));

    auto outcome = get(rawManager(), "/v2/members", params);
    RunLoop::main().settle();

    ASSERT_EQ(outcome->successes, 1);
    const auto request = service.lastRequest("/v2/members");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    const Fields expected = {
        {"page", "2"}, {"name", "李 四&"}, {"memberIds[]", "5"}, {"memberIds[]", "6"}};
    // queryItems keep their order and repeat memberIds[] once per element.
    EXPECT_EQ(request->queryItems, expected);
    EXPECT_TRUE(request->body.empty());
}

TEST_F(HttpRequestManagerTest, GetOnAUrlEndingInQuestionMarkSendsThePath) {
    service.answerJson("GET", "/clubs/local", Value::dictionary());
    // A URL ending in ? gets the parameters right after it, with no stray & or second ?.
    auto outcome = get(rawManager(), "/clubs/local?", Value::dictionary({{"lat", Value("30.5")}}));
    RunLoop::main().settle();

    ASSERT_EQ(outcome->successes, 1);
    EXPECT_EQ(service.lastRequest("/clubs/local")->target, "/clubs/local?lat=30.5");
}

TEST_F(HttpRequestManagerTest, MultipartPostSendsFieldsInOrderThenFileParts) {
    service.answerJson("POST", "/imgs/upload", Value::dictionary({{"code", Value("1")}}));
    auto params = Value::dictionary({{"userId", Value(42)}, {"accessToken", Value("tok")}});
    params.set("memberIds", Value::array({Value("1"), Value("2")}));
    // The file contents include zero, CR and LF bytes, which the multipart body must carry
    // unchanged.
    const Bytes jpeg = {0xFF, 0xD8, 0x00, 0x01, 0xFF, 0xD9};
    const Bytes second = {0x00, 0x0D, 0x0A, 0x7F};

    auto outcome = std::make_shared<Outcome>();
    rawManager()->POST(
        service.url("/imgs/upload"), params,
        [&](MultipartFormData& form) {
            form.appendFile(jpeg, "uploads[0]", "uploads[0].jpg", "image/jpeg");
            form.appendFile(second, "uploads[1]", "uploads[1].jpg", "image/jpeg");
        },
        onSuccess(outcome), onFailure(outcome));
    RunLoop::main().settle();

    ASSERT_EQ(outcome->successes, 1);
    const auto request = service.lastRequest("/imgs/upload");
    ASSERT_TRUE(request);
    // rfind at position 0 checks that the Content-Type starts with multipart/form-data, whatever
    // boundary parameter follows.
    EXPECT_EQ(request->header("Content-Type").value_or("").rfind("multipart/form-data", 0), 0u);
    const Fields expected = {
        {"userId", "42"}, {"accessToken", "tok"}, {"memberIds[]", "1"}, {"memberIds[]", "2"}};
    EXPECT_EQ(request->fields, expected);
    ASSERT_EQ(request->files.size(), 2u);
    EXPECT_EQ(request->files[0].name, "uploads[0]");
    EXPECT_EQ(request->files[0].fileName, "uploads[0].jpg");
    EXPECT_EQ(request->files[0].contentType, "image/jpeg");
    EXPECT_EQ(request->files[0].data, jpeg);
    EXPECT_EQ(request->files[1].name, "uploads[1]");
    EXPECT_EQ(request->files[1].data, second);
}

TEST_F(HttpRequestManagerTest, MultipartPostWithoutFilesSendsOnlyFields) {
    service.answerJson("POST", "/register", Value::dictionary());
    auto outcome = std::make_shared<Outcome>();
    rawManager()->POST(service.url("/register"), Value::dictionary({{"phone", Value("138")}}),
                       HttpRequestManager::BodyBuilder{}, onSuccess(outcome), onFailure(outcome));
    RunLoop::main().settle();

    ASSERT_EQ(outcome->successes, 1);
    const auto request = service.lastRequest("/register");
    EXPECT_EQ(request->fields, (Fields{{"phone", "138"}}));
    EXPECT_TRUE(request->files.empty());
}

TEST_F(HttpRequestManagerTest, FormPostSendsAnUrlEncodedBody) {
    service.answerJson("POST", "/footprints/store", Value::dictionary());
    auto params = Value::dictionary({{"lon", Value("114.3")}, {"city", Value("武汉 市")}});
    auto outcome = std::make_shared<Outcome>();
    rawManager()->POST(service.url("/footprints/store"), params, onSuccess(outcome),
                       onFailure(outcome));
    RunLoop::main().settle();

    ASSERT_EQ(outcome->successes, 1);
    const auto request = service.lastRequest("/footprints/store");
    EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded");
    // The body is exactly the encoding that queryString gives for the same parameters.
    EXPECT_EQ(request->body, HttpRequestManager::queryString(params));
    EXPECT_EQ(request->fields, (Fields{{"lon", "114.3"}, {"city", "武汉 市"}}));
}

TEST_F(HttpRequestManagerTest, JsonSerializedPostSendsTheParametersAsJson) {
    service.answerJson("POST", "/films", Value::dictionary());
    auto manager = HttpRequestManager::manager();
    // Json serialization is set on this manager alone, before its POST.
    manager->requestSerialization = RequestSerialization::Json;
    auto params = Value::dictionary({{"page", Value(1)}, {"tags", Value::array({Value("a")})}});
    auto outcome = std::make_shared<Outcome>();
    manager->POST(service.url("/films"), params, onSuccess(outcome), onFailure(outcome));
    RunLoop::main().settle();

    ASSERT_EQ(outcome->successes, 1);
    const auto request = service.lastRequest("/films");
    EXPECT_EQ(request->header("Content-Type"), "application/json");
    // The service parses the body and compares it with the parameters, so numbers and arrays keep
    // their kinds.
    EXPECT_EQ(request->json(), params);
}

TEST_F(HttpRequestManagerTest, ConfiguredHeadersAreSentWithoutInjectedLines) {
    service.answerJson("GET", "/h", Value::dictionary());
    auto manager = rawManager();
    manager->headers["X-Client"] = "zantor";
    // The value carries CR LF and a second header line, which must not reach the server as a
    // header of its own.
    manager->headers["X-Token"] = "abc\r\nX-Injected: 1";
    get(manager, "/h");
    RunLoop::main().settle();

    const auto request = service.lastRequest("/h");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("X-Client"), "zantor");
    EXPECT_FALSE(request->header("X-Injected"));
    EXPECT_FALSE(request->header("Proxy-Authorization"));
}

struct AnswerCase {
    const char* name;
    ResponseSerialization serialization;
    std::vector<std::string> acceptable;
    int status;
    std::string contentType;
    std::string body;
    int expectedError;  // 0: success
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the NetTest fixture with parameters, so each case gets a fresh fixture and service.
class Answers : public NetTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, AreDecodedOrFailAsThePlatformDoes) {
    const AnswerCase& c = GetParam();
    service.answer("GET", "/a", c.status, c.body, c.contentType);
    auto manager = HttpRequestManager::manager();
    // Both settings apply to this case's manager only.
    manager->responseSerialization = c.serialization;
    manager->acceptableContentTypes = c.acceptable;

    auto outcome = get(manager, "/a");
    RunLoop::main().settle();

    ASSERT_EQ(outcome->calls(), 1);
    if (c.expectedError == 0) {
        ASSERT_EQ(outcome->successes, 1) << outcome->error.code;
        // Raw answers are compared as the text of their bytes, JSON answers as parsed values.
        if (c.serialization == ResponseSerialization::Raw) {
            EXPECT_TRUE(outcome->answer.isData());
            EXPECT_EQ(text(outcome->answer), c.body);
        } else {
            EXPECT_EQ(outcome->answer, Value::parseJson(c.body));
        }
        return;
    }
    ASSERT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->error.code, c.expectedError);
    // A failure still carries the status and the full body of the answer.
    EXPECT_EQ(outcome->error.statusCode, c.status);
    EXPECT_EQ(outcome->error.body, bytesOf(c.body));
}

// The accepted types most cases use; a case that lists other types replaces them.
const std::vector<std::string> kDefaultTypes = {"application/json", "text/json", "text/javascript"};

// A charset parameter does not stop a type from matching, an empty list accepts any type, an empty
// JSON body fails to decode, and a 500 or 404 fails as a bad server response with either
// serialization.
INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    ::testing::Values(
        AnswerCase{"jsonObject", ResponseSerialization::Json, kDefaultTypes, 200,
                   "application/json", R"({"code":"1","data":[1,2]})", 0},
        AnswerCase{"jsonWithCharset", ResponseSerialization::Json, kDefaultTypes, 200,
                   "application/json; charset=utf-8", R"([{"a":null}])", 0},
        AnswerCase{"jsonOfAnotherTypeIsRefused", ResponseSerialization::Json, kDefaultTypes, 200,
                   "text/html", R"({"code":"1"})", HttpError::kCannotDecodeContentData},
        AnswerCase{"acceptedExtraType",
                   ResponseSerialization::Json,
                   {"application/json", "text/plain", "text/html"},
                   200,
                   "text/html",
                   R"({"code":"1"})",
                   0},
        AnswerCase{"emptyListAcceptsAnyType",
                   ResponseSerialization::Json,
                   {},
                   200,
                   "application/octet-stream",
                   "[1]",
                   0},
        AnswerCase{"notJson", ResponseSerialization::Json, kDefaultTypes, 200, "application/json",
                   "<html>oops</html>", HttpError::kCannotDecodeContentData},
        AnswerCase{"emptyJsonBody", ResponseSerialization::Json, kDefaultTypes, 200,
                   "application/json", "", HttpError::kCannotDecodeContentData},
        AnswerCase{"serverError", ResponseSerialization::Json, kDefaultTypes, 500,
                   "application/json", R"({"msg":"down"})", HttpError::kBadServerResponse},
        AnswerCase{"rawBytesOfAnyType", ResponseSerialization::Raw, kDefaultTypes, 200, "text/html",
                   "<p>not json</p>", 0},
        AnswerCase{"rawNotFound", ResponseSerialization::Raw, kDefaultTypes, 404, "text/plain",
                   "gone", HttpError::kBadServerResponse}),
    [](const auto& info) { return std::string(info.param.name); });

// A path the service has no script for answers 404, which maps to kBadServerResponse with that
// status.
TEST_F(HttpRequestManagerTest, UnscriptedPathsAnswer404) {
    auto outcome = get(rawManager(), "/nowhere");
    RunLoop::main().settle();

    ASSERT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->error.code, HttpError::kBadServerResponse);
    EXPECT_EQ(outcome->error.statusCode, 404);
}

TEST_F(HttpRequestManagerTest, ARedirectIsNotFollowedToItsTarget) {
    const std::string target = service.url("/new");
    service.answer("GET", "/old", [target](const RecordedRequest&) {
        Reply reply;
        reply.status = 301;
        reply.headers = {{"Location", target}};
        return reply;
    });
    service.answerJson("GET", "/new", Value::dictionary());
    auto outcome = get(rawManager(), "/old");
    RunLoop::main().settle();

    // The 301 itself is the failure and carries its status; /new is never requested.
    ASSERT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->error.statusCode, 301);
    EXPECT_TRUE(service.requests("GET", "/new").empty());
}

TEST_F(HttpRequestManagerTest, TransportFailuresMapToPlatformCodes) {
    RefusingPort refusing;
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/x";
    // drop makes the service close the connection for that path, which must map to a lost
    // connection.
    service.drop("GET", "/dropped");

    struct Case {
        std::string url;
        int expected;
    };
    const std::vector<Case> cases = {
        {refusedUrl, HttpError::kCannotConnectToHost},
        {service.url("/dropped"), HttpError::kNetworkConnectionLost},
        {"ftp://127.0.0.1/file", HttpError::kUnsupportedUrl},
    };
    for (const auto& c : cases) {
        auto outcome = std::make_shared<Outcome>();
        rawManager()->GET(c.url, Value(), onSuccess(outcome), onFailure(outcome));
        RunLoop::main().settle();
        ASSERT_EQ(outcome->failures, 1) << c.url;
        EXPECT_EQ(outcome->error.code, c.expected) << c.url;
        EXPECT_EQ(outcome->successes, 0) << c.url;
    }
}

TEST_F(HttpRequestManagerTest, TimesOutOnTheRunLoopClockExactlyOnce) {
    // Two intervals show that the timeout follows the configured value.
    for (double interval : {60.0, 10.0}) {
        const std::string path = "/slow/" + std::to_string(static_cast<int>(interval));
        // hold keeps the request open at the service until release.
        service.hold("GET", path);
        auto manager = rawManager();
        manager->timeoutInterval = interval;
        auto outcome = get(manager, path);
        // Waits until the service has the request, so the time advanced below passes while it is
        // in flight.
        ASSERT_TRUE(service.waitForRequests("GET", path));

        // At 0.1 s before the interval, e.g. 59.9 of 60, nothing has fired and the operation is
        // still counted.
        RunLoop::main().advance(interval - 0.1);
        EXPECT_EQ(outcome->calls(), 0) << interval;
        EXPECT_EQ(manager->operationCount(), 1u);

        // Another 0.2 s, e.g. up to 60.1, passes the interval: exactly one timeout failure
        // follows, and the operation is removed.
        RunLoop::main().advance(0.2);
        ASSERT_EQ(outcome->failures, 1) << interval;
        EXPECT_EQ(outcome->error.code, HttpError::kTimedOut);
        EXPECT_EQ(outcome->error.message, "The request timed out.");
        EXPECT_EQ(manager->operationCount(), 0u);

        // A late answer changes nothing.
        service.answerJson("GET", path, Value::dictionary());
        service.release("GET", path);
        RunLoop::main().settle();
        EXPECT_EQ(outcome->calls(), 1) << interval;
    }
}

TEST_F(HttpRequestManagerTest, CancelAllFailsEveryOpenRequestWithCancelledOnly) {
    service.hold("GET", "/held");
    service.answerJson("GET", "/held", Value::dictionary());
    auto manager = rawManager();
    auto first = get(manager, "/held");
    auto second = get(manager, "/held");
    // Both requests must be held at the service before cancelling, so they are truly open.
    ASSERT_TRUE(service.waitForRequests("GET", "/held", 2));
    EXPECT_EQ(manager->operationCount(), 2u);

    manager->cancelAllOperations();
    // The count falls to zero at once, while the callbacks wait for the run loop.
    EXPECT_EQ(manager->operationCount(), 0u);
    EXPECT_EQ(first->calls(), 0);  // delivered through the run loop, not from inside the call

    service.release("GET", "/held");
    RunLoop::main().settle();
    // After the held answers are released, the clock is advanced 120 s to show that neither the
    // answers nor any timeout add a callback: each outcome has exactly one failure.
    RunLoop::main().advance(120);
    for (const auto& outcome : {first, second}) {
        EXPECT_EQ(outcome->successes, 0);
        ASSERT_EQ(outcome->failures, 1);
        EXPECT_EQ(outcome->error.code, HttpError::kCancelled);
    }
}

TEST_F(HttpRequestManagerTest, CancelAllLeavesOtherManagersAlone) {
    service.answerJson("GET", "/ok", Value::dictionary({{"code", Value("1")}}));
    auto cancelled = rawManager();
    auto kept = rawManager();
    auto a = get(cancelled, "/ok");
    auto b = get(kept, "/ok");
    // Cancelled right after sending; only this manager's request fails, and the other manager's
    // request still succeeds.
    cancelled->cancelAllOperations();
    RunLoop::main().settle();

    EXPECT_EQ(a->error.code, HttpError::kCancelled);
    EXPECT_EQ(b->successes, 1);
}

TEST_F(HttpRequestManagerTest, ManyOverlappingRequestsEachCallBackOnceOnTheMainThread) {
    service.answer("GET", "/echo", [](const RecordedRequest& request) {
        Reply reply;
        reply.body = request.query("n").value_or("?");
        reply.contentType = "text/plain";
        return reply;
    });
    auto manager = rawManager();
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 12; ++i) {
        // Each of the 12 requests carries its index n, echoed back, so answers can be matched to
        // requests.
        outcomes.push_back(get(manager, "/echo", Value::dictionary({{"n", Value(i)}})));
    }
    RunLoop::main().settle();

    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(outcomes[i]->calls(), 1) << i;
        EXPECT_EQ(text(outcomes[i]->answer), std::to_string(i));
        // offMainThread stays false only if the callback ran on the main thread.
        EXPECT_FALSE(outcomes[i]->offMainThread) << i;
    }
    // No work is left in flight on the run loop once all answers are in.
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

TEST_F(HttpRequestManagerTest, AtMostSixConnectionsToOneHostTheRestWaitInOrder) {
    TurnstileRoute route(service, "/turn");
    auto manager = rawManager();
    constexpr int kRequests = 20;
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < kRequests; ++i) {
        outcomes.push_back(get(manager, "/turn", Value::dictionary({{"n", Value(i)}})));
    }
    // Twenty requests are sent, but only six reach the service while none has been answered.
    ASSERT_TRUE(service.waitForRequests("GET", "/turn", 6));
    // One answer frees one connection, and the next waiting request takes it.
    for (std::size_t arrived = 6; arrived < kRequests; ++arrived) {
        route.let(1);
        // Checks one more arrival each time: 7 after the first pass, and so on up to 20.
        ASSERT_TRUE(service.waitForRequests("GET", "/turn", arrived + 1)) << arrived;
    }
    // Lets every remaining request through; passes left over do no harm.
    route.let(kRequests);
    ASSERT_TRUE(runUntil([&] {
        return std::all_of(outcomes.begin(), outcomes.end(),
                           [](const auto& outcome) { return outcome->calls() == 1; });
    }));

    // A peak of 6 means no more than six requests were inside the service at once.
    EXPECT_EQ(route.peak(), 6);
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_EQ(outcomes[i]->successes, 1) << i;
        EXPECT_EQ(text(outcomes[i]->answer), std::to_string(i));
    }
    const auto arrivals = service.requests("GET", "/turn");
    ASSERT_EQ(arrivals.size(), static_cast<std::size_t>(kRequests));
    // From index 6 on, arrivals follow the order the requests were made; the first six may arrive
    // in any order.
    for (int i = 6; i < kRequests; ++i) {
        EXPECT_EQ(arrivals[i].query("n"), std::to_string(i)) << "arrival " << i;
    }
}

TEST_F(HttpRequestManagerTest, TheManagerLivesUntilItsCallbackRan) {
    service.answerJson("GET", "/alive", Value::dictionary());
    auto outcome = std::make_shared<Outcome>();
    std::weak_ptr<HttpRequestManager> weak;
    {
        // The only local shared_ptr goes out of scope right after the GET.
        auto manager = rawManager();
        weak = manager;
        manager->GET(service.url("/alive"), Value(), onSuccess(outcome), onFailure(outcome));
    }
    // Something else still holds the manager while its request is open.
    EXPECT_FALSE(weak.expired());
    RunLoop::main().settle();
    EXPECT_EQ(outcome->successes, 1);
    // Once the callback has run, the manager is released.
    EXPECT_TRUE(weak.expired());
}

TEST_F(HttpRequestManagerTest, SynchronousFetchReturnsBytesOrNothing) {
    service.answer("GET", "/thumb.jpg", 200, "JPEGDATA", "image/jpeg");
    // dataWithContentsOfURL returns the bytes on success, and nothing for a 404, a file address or
    // an empty string.
    EXPECT_EQ(HttpRequestManager::dataWithContentsOfURL(service.url("/thumb.jpg")),
              bytesOf("JPEGDATA"));
    EXPECT_FALSE(HttpRequestManager::dataWithContentsOfURL(service.url("/missing.jpg")));
    EXPECT_FALSE(HttpRequestManager::dataWithContentsOfURL("file:///etc/hostname"));
    EXPECT_FALSE(HttpRequestManager::dataWithContentsOfURL(""));
}

}  // namespace
