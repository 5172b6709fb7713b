/*
 * Runs the sample service executable as a child process and checks its answers over loopback HTTP.
 * SetUp writes a temporary samples folder: a routes.json index, a routes.d folder of further
 * indexes and the answer files they name. Each test starts a SampleServiceProcess, reads the port
 * it prints, and sends requests through the app's HTTP client or, for keep-alive behaviour, over a
 * raw socket with KeptAliveConnection. Tests without --samples exercise the service's bundled
 * samples instead.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "platform/render/Image.h"
#include "platform/web/WebView.h"
#include "tests/platform/foundation/TempHome.h"
#include "tests/platform/net/NetTestFixture.h"
#include "tests/platform/net/SampleServiceProcess.h"

namespace {

namespace fs = std::filesystem;

// One HTTP/1.1 connection to the service, kept open between its requests.
class KeptAliveConnection {
public:
    // The connection is opened here; a failure of socket or connect is only remembered in
    // m_connected, so every later get returns none.
    explicit KeptAliveConnection(int port) : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~KeptAliveConnection() { close(m_fd); }
    KeptAliveConnection(const KeptAliveConnection&) = delete;
    KeptAliveConnection& operator=(const KeptAliveConnection&) = delete;

    // Sends a GET and reads its whole answer; the body, or none when the connection
    // closed or nothing came within the real-time guard.
    std::optional<std::string> get(const std::string& path, int guardMilliseconds = 2000) {
        // HTTP/1.1 needs the Host header; no Connection: close is sent, so the service may keep
        // the socket open for the next get.
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // MSG_NOSIGNAL keeps a peer that already closed from raising SIGPIPE in the test process;
        // a short send counts as failure.
        if (!m_connected || send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) !=
                                static_cast<ssize_t>(request.size())) {
            return std::nullopt;
        }
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMilliseconds);
        std::string received;
        std::size_t headerEnd = std::string::npos;
        std::size_t length = 0;
        // Reads until the blank line ending the headers is seen and Content-Length body bytes
        // follow it. Example: headers ending at offset 100 with Content-Length 23 need 100 + 4 +
        // 23 = 127 bytes.
        while (headerEnd == std::string::npos || received.size() < headerEnd + 4 + length) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd readable{m_fd, POLLIN, 0};
            // One deadline covers the whole answer; each poll waits only for the time still left,
            // and a timeout or poll error yields none.
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) != 1) {
                return std::nullopt;
            }
            char chunk[4096];
            const ssize_t n = recv(m_fd, chunk, sizeof(chunk), 0);
            // Zero means the service closed the connection, so no full answer can come.
            if (n <= 0) {
                return std::nullopt;
            }
            received.append(chunk, static_cast<std::size_t>(n));
            // Headers are parsed only once, on the first chunk that completes them.
            if (headerEnd == std::string::npos &&
                (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
                const std::string header = received.substr(0, headerEnd);
                const auto at = header.find("Content-Length: ");
                // The offset 16 is the length of "Content-Length: ", and stoul stops at the
                // following CR. The match is case-sensitive; without the header the body is taken
                // as empty.
                length = at == std::string::npos ? 0 : std::stoul(header.substr(at + 16));
            }
        }
        // Bytes beyond the declared body, if any, are dropped.
        return received.substr(headerEnd + 4, length);
    }

private:
    int m_fd;
    bool m_connected = false;
};

void writeFile(const std::string& path, const std::string& text) {
    // Creates the parent folders first, so paths like img/logo.png and routes.d/teams.json can be
    // written into a fresh folder.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class SampleServiceTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // A missing service executable fails every test here up front, naming the path that was
        // tried.
        ASSERT_TRUE(fs::exists(serviceBinary())) << serviceBinary();
        const std::string dir = samples.path();
        // Routes exercise literal and wildcard paths, query conditions with string and number
        // values, a lowercase method, a forced status, a file outside the folder and a non-JSON
        // file.
        writeFile(dir + "/routes.json", R"([
            {"method": "GET", "path": "/v2/ping", "file": "ping.json"},
            {"method": "GET", "path": "/v2/clubs/*", "file": "club.json"},
            {"method": "GET", "path": "/v2/clubs/local", "file": "local.json"},
            {"method": "GET", "path": "/v2/clubs/local", "query": {"page": "2"}, "file": "page2.json"},
            {"method": "GET", "path": "/v2/clubs/local", "query": {"page": 2, "orderBy": "popular"},
             "file": "popular2.json"},
            {"method": "post", "path": "/v2/register", "file": "taken.json", "status": 500},
            {"method": "GET", "path": "/v2/secret", "file": "../outside.json"},
            {"method": "GET", "path": "/v2/logo", "file": "img/logo.png"}
        ])");
        // A second index in routes.d; its /v2/ping entry is expected never to answer, since the
        // cases get ping.json for that path.
        writeFile(dir + "/routes.d/teams.json", R"([
            {"method": "GET", "path": "/v2/teams", "file": "teams.json"},
            {"method": "GET", "path": "/v2/ping", "file": "shadowed.json"}
        ])");
        // A non-JSON file in routes.d; the service is expected to start and serve regardless.
        writeFile(dir + "/routes.d/notes.txt", "not an index");
        writeFile(dir + "/teams.json", R"({"code":"1","data":[{"teamId":"3"}]})");
        writeFile(dir + "/shadowed.json", R"({"code":"-1"})");
        writeFile(dir + "/ping.json", R"({"code":"1","msg":"ok"})");
        writeFile(dir + "/club.json", R"({"code":"1","data":{"clubId":"7"}})");
        writeFile(dir + "/local.json", R"({"code":"1","data":[]})");
        writeFile(dir + "/page2.json", R"([2])");
        writeFile(dir + "/popular2.json", R"(["popular", 2])");
        writeFile(dir + "/taken.json", R"({"code":"1003"})");
        writeFile(dir + "/img/logo.png", "PNGBYTES");
        // Written next to the samples folder, so the ../outside.json route points at a real file,
        // yet the cases expect 404 for it.
        writeFile(fs::path(dir).parent_path().string() + "/outside.json", "secret");
    }

    // GET or POST through the real client; the outcome after it settled.
    std::shared_ptr<Outcome> request(const std::string& base, const std::string& method,
                                     const std::string& path) {
        auto outcome = std::make_shared<Outcome>();
        auto manager = rawManager();
        if (method == "GET") {
            manager->GET(base + path, Value(), onSuccess(outcome), onFailure(outcome));
        } else {
            manager->POST(base + path, Value::dictionary(), onSuccess(outcome), onFailure(outcome));
        }
        RunLoop::main().settle();
        return outcome;
    }

    TempDir samples;
};

TEST_F(SampleServiceTest, AnswersFromTheSamplesFolderByMethodAndPath) {
    SampleServiceProcess process({"--port", "0", "--print-port", "--samples", samples.path()});
    const std::string port = process.firstLine();
    ASSERT_FALSE(port.empty());
    const std::string base = "http://127.0.0.1:" + port;

    struct Case {
        std::string method;
        std::string path;
        int status;
        std::string body;
    };
    // The body the service sends when no route answers.
    const std::string notFound = R"({"code":"4004","msg":"资源不存在"})";
    const std::vector<Case> cases = {
        {"GET", "/v2/ping", 200, R"({"code":"1","msg":"ok"})"},
        {"GET", "/v2/ping?userId=1&accessToken=x", 200, R"({"code":"1","msg":"ok"})"},
        {"GET", "/v2/clubs/42", 200, R"({"code":"1","data":{"clubId":"7"}})"},
        {"GET", "/v2/clubs/local", 200, R"({"code":"1","data":[]})"},
        {"GET", "/v2/clubs/local?page=1", 200, R"({"code":"1","data":[]})"},
        {"GET", "/v2/clubs/local?orderBy=popular&page=2", 200, R"(["popular", 2])"},
        {"GET", "/v2/clubs/local?page=2&orderBy=distance", 200, R"([2])"},
        {"GET", "/v2/clubs", 404, notFound},
        {"POST", "/v2/register", 500, R"({"code":"1003"})"},
        {"POST", "/v2/ping", 404, notFound},
        {"GET", "/v2/unknown", 404, notFound},
        {"GET", "/v2/secret", 404, notFound},
        {"GET", "/v2/logo", 200, "PNGBYTES"},
        {"GET", "/v2/teams", 200, R"({"code":"1","data":[{"teamId":"3"}]})"},
    };
    for (const auto& c : cases) {
        auto outcome = request(base, c.method, c.path);
        // Exactly one of the success and failure callbacks must fire for each request.
        ASSERT_EQ(outcome->calls(), 1) << c.path;
        if (c.status == 200) {
            ASSERT_EQ(outcome->successes, 1) << c.method << " " << c.path;
            EXPECT_EQ(text(outcome->answer), c.body) << c.path;
            continue;
        }
        ASSERT_EQ(outcome->failures, 1) << c.method << " " << c.path;
        EXPECT_EQ(outcome->error.statusCode, c.status) << c.path;
        // The error body is compared byte for byte as text.
        EXPECT_EQ(std::string(outcome->error.body.begin(), outcome->error.body.end()), c.body);
    }
}

TEST_F(SampleServiceTest, ServesContentTypesByExtension) {
    SampleServiceProcess process({"--port", "0", "--print-port", "--samples", samples.path()});
    const std::string base = "http://127.0.0.1:" + process.firstLine();
    // Both requests are issued before a single settle, so they are in flight together.
    auto manager = HttpRequestManager::manager();  // JSON answers need a JSON content type
    auto json = std::make_shared<Outcome>();
    manager->GET(base + "/v2/ping", Value(), onSuccess(json), onFailure(json));
    auto image = std::make_shared<Outcome>();
    manager->GET(base + "/v2/logo", Value(), onSuccess(image), onFailure(image));
    RunLoop::main().settle();

    ASSERT_EQ(json->successes, 1);
    EXPECT_EQ(json->answer["msg"].string(), "ok");
    // The .png file is served with a non-JSON type, so this manager fails to decode it.
    ASSERT_EQ(image->failures, 1);
    EXPECT_EQ(image->error.code, HttpError::kCannotDecodeContentData);
}

TEST_F(SampleServiceTest, PicturesTheAnswersNameAreDrawnByTheServiceItself) {
    // The slide answer names a picture on an outside host; the service is expected to rewrite it
    // to its own /pictures/ path.
    writeFile(samples.path() + "/routes.d/pictures.json",
              R"([{"method": "GET", "path": "/v2/slides", "file": "slides.json"}])");
    writeFile(samples.path() + "/slides.json",
              R"([{"imgUrl": "https://img.zantor.example/slides/1.jpg"}])");
    SampleServiceProcess process({"--port", "0", "--print-port", "--samples", samples.path()});
    const std::string base = "http://127.0.0.1:" + process.firstLine();
    auto slides = request(base, "GET", "/v2/slides");
    ASSERT_EQ(slides->successes, 1);
    const std::string picture = base + "/pictures/slides/1.jpg";
    // Only the URL inside the string changes; the file's spacing is kept as written.
    EXPECT_EQ(text(slides->answer), R"([{"imgUrl": ")" + picture + R"("}])");

    auto manager = rawManager();
    auto image = std::make_shared<Outcome>();
    manager->GET(picture, Value(), onSuccess(image), onFailure(image));
    RunLoop::main().settle();
    ASSERT_EQ(image->successes, 1);
    const auto decoded = Image::fromBytes(image->answer.bytes());
    ASSERT_TRUE(decoded);
    // The drawn picture decodes as an image of 240 by 240.
    EXPECT_EQ(decoded->size(), (Size{240, 240}));
}

TEST_F(SampleServiceTest, TheBundledSamplesAnswerPing) {
    // Without --samples the service answers from its bundled samples.
    SampleServiceProcess process({"--port", "0", "--print-port"});
    const std::string port = process.firstLine();
    ASSERT_FALSE(port.empty());
    auto outcome = request("http://127.0.0.1:" + port, "GET", "/v2/ping");
    ASSERT_EQ(outcome->successes, 1);
    // Compared as parsed JSON, so the bundled file's formatting does not matter.
    EXPECT_EQ(Value::parseJson(outcome->answer.bytes()),
              Value::dictionary({{"code", Value("1")}, {"msg", Value("ok")}}));
}

// The slides name pages of the service itself; each page loads whole in a web
// view, with its style sheet and pictures.
TEST_F(SampleServiceTest, TheBundledSlidePagesLoadInAWebView) {
    TempHome home;
    SampleServiceProcess process({"--port", "0", "--print-port"});
    const std::string base = "http://127.0.0.1:" + process.firstLine();
    auto slides = std::make_shared<Outcome>();
    HttpRequestManager::manager()->GET(base + "/v2/slides", Value(), onSuccess(slides),
                                       onFailure(slides));
    RunLoop::main().settle();
    ASSERT_EQ(slides->successes, 1);
    ASSERT_GE(slides->answer.size(), 3u);
    for (std::size_t i = 0; i < slides->answer.size(); ++i) {
        const std::string href = slides->answer[i]["href"].string();
        SCOPED_TRACE(href);
        // rfind at position 0 is a prefix test: each href must be a page of this service.
        EXPECT_EQ(href.rfind(base + "/pages/", 0), 0u);
        EXPECT_EQ(slides->answer[i]["imgUrl"].string().rfind(base + "/pages/images/", 0), 0u);
        auto web = make<WebView>(Rect{0, 0, 375, 608});
        web->loadRequest(href);
        RunLoop::main().settle();
        EXPECT_FALSE(web->isLoading());
        // No U+FFFD replacement character may appear, so the page text decoded without bad bytes.
        EXPECT_EQ(web->pageText().find("\uFFFD"), std::string::npos);
        // The page text must begin with the first nine bytes of the slide's name.
        EXPECT_EQ(web->pageText().find(slides->answer[i]["name"].string().substr(0, 9)), 0u)
            << web->pageText();
        EXPECT_GT(web->contentSize().height, 500);  // with its banner picture in
        // Scrolls to the very bottom, where a link to the next page is expected.
        web->setContentOffset(web->maxContentOffset());
        EXPECT_FALSE(web->visibleLinks().empty());  // to the next page, at the bottom
    }
}

// More idle kept-alive connections than a fixed pool of workers would serve must
// not keep a new connection waiting for their idle time-out.
TEST_F(SampleServiceTest, IdleKeptAliveConnectionsKeepNoNewOneWaiting) {
    SampleServiceProcess process({"--port", "0", "--print-port", "--samples", samples.path()});
    // atoi gives 0 for an empty or non-numeric line, which the next check rejects.
    const int port = std::atoi(process.firstLine().c_str());
    ASSERT_GT(port, 0);
    const std::string ping = R"({"code":"1","msg":"ok"})";
    std::vector<std::unique_ptr<KeptAliveConnection>> idle;
    // Eight more connections than hardware threads, each used once and then left open and idle.
    const unsigned count = std::thread::hardware_concurrency() + 8;
    for (unsigned i = 0; i < count; ++i) {
        idle.push_back(std::make_unique<KeptAliveConnection>(port));
        ASSERT_EQ(idle.back()->get("/v2/ping"), ping) << "connection " << i;
    }
    KeptAliveConnection another(port);
    // Within the default 2000 ms guard, the new connection must be answered while all others stay
    // idle.
    EXPECT_EQ(another.get("/v2/ping"), ping);
    for (auto& connection : idle) {
        // Every earlier connection must still be open and answering after the new one.
        EXPECT_EQ(connection->get("/v2/ping"), ping);  // still open
    }
}

TEST_F(SampleServiceTest, RefusesBadOptions) {
    // Addresses other than loopback, a non-numeric port and an unknown option are refused.
    const std::vector<std::vector<std::string>> cases = {
        {"--bind", "0.0.0.0", "--port", "0"},
        {"--bind", "192.168.1.2", "--port", "0"},
        {"--port", "http"},
        {"--verbose"},
    };
    for (const auto& args : cases) {
        SampleServiceProcess process(args);
        // The service prints nothing before exiting, so firstLine reaches end of file and returns
        // empty.
        EXPECT_EQ(process.firstLine(), "") << args[0];
        // Exit status 2 for bad options; 1 % size picks the second argument, or the first for a
        // one-word case.
        EXPECT_EQ(process.exitStatus(), 2) << args[0] << " " << args[1 % args.size()];
    }
    SampleServiceProcess missing({"--port", "0", "--samples", samples.path() + "/none"});
    // A samples folder that does not exist ends the service with status 1.
    EXPECT_EQ(missing.exitStatus(), 1);
}

// Answer conditions hold for form fields of every kind: the app signs in with a
// multipart form. A file part is not a field.
TEST_F(SampleServiceTest, ConditionsMatchQueryItemsAndFormFieldsOfEveryKind) {
    // The first route has no condition and answers when the cellphone condition of the second is
    // not met.
    writeFile(samples.path() + "/routes.d/login.json", R"([
        {"method": "POST", "path": "/v2/login", "file": "first.json"},
        {"method": "POST", "path": "/v2/login", "query": {"cellphone": "13800138001"},
         "file": "second.json"}
    ])");
    writeFile(samples.path() + "/first.json", R"({"memberId":1001})");
    writeFile(samples.path() + "/second.json", R"({"memberId":1002})");
    SampleServiceProcess process({"--port", "0", "--print-port", "--samples", samples.path()});
    const std::string base = "http://127.0.0.1:" + process.firstLine();

    enum class Form { Multipart, UrlEncoded, FilePart, Query };
    struct Case {
        Form form;
        std::string cellphone;
        std::string answer;
    };
    const Case cases[] = {
        {Form::Multipart, "13800138001", R"({"memberId":1002})"},
        {Form::Multipart, "13800138000", R"({"memberId":1001})"},
        {Form::UrlEncoded, "13800138001", R"({"memberId":1002})"},
        {Form::UrlEncoded, "13800138000", R"({"memberId":1001})"},
        {Form::Query, "13800138001", R"({"memberId":1002})"},
        {Form::FilePart, "13800138001", R"({"memberId":1001})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        SCOPED_TRACE(c.cellphone);
        auto outcome = std::make_shared<Outcome>();
        auto manager = rawManager();
        const Value fields = Value::dictionary({{"cellphone", Value(c.cellphone)}});
        const std::string url = base + "/v2/login";
        switch (c.form) {
            case Form::Multipart:
                manager->POST(
                    url, fields, [](MultipartFormData&) {}, onSuccess(outcome), onFailure(outcome));
                break;
            case Form::UrlEncoded:
                manager->POST(url, fields, onSuccess(outcome), onFailure(outcome));
                break;
            case Form::Query:
                // The condition is met by a query item as well as by a form field.
                manager->POST(url + "?cellphone=" + c.cellphone, Value::dictionary(),
                              onSuccess(outcome), onFailure(outcome));
                break;
            case Form::FilePart:
                manager->POST(
                    url, Value::dictionary(),
                    [&c](MultipartFormData& form) {
                        // A file part named cellphone carries the matching text but is not a
                        // field, so the unconditioned route answers.
                        form.appendFile(Bytes(c.cellphone.begin(), c.cellphone.end()), "cellphone",
                                        "cellphone.txt", "text/plain");
                    },
                    onSuccess(outcome), onFailure(outcome));
                break;
        }
        RunLoop::main().settle();
        ASSERT_EQ(outcome->successes, 1);
        EXPECT_EQ(text(outcome->answer), c.answer);
    }
}

// A route that names no page answers a list's first page only; a page past the
// pages its list's routes name gets the route that takes any page.
TEST_F(SampleServiceTest, APageNoRouteNamesIsNotTheFirstPageAgain) {
    // Routes with no page condition, a given page, and "*" taking any page.
    writeFile(samples.path() + "/routes.d/lists.json", R"([
        {"method": "GET", "path": "/v2/list", "file": "first.json"},
        {"method": "GET", "path": "/v2/list", "query": {"orderBy": "popular"}, "file": "popular.json"},
        {"method": "GET", "path": "/v2/list", "query": {"page": "2"}, "file": "second.json"},
        {"method": "GET", "path": "/v2/list", "query": {"page": "*"}, "file": "none.json"},
        {"method": "GET", "path": "/v2/single", "file": "first.json"}
    ])");
    writeFile(samples.path() + "/first.json", R"(["first"])");
    writeFile(samples.path() + "/popular.json", R"(["popular"])");
    writeFile(samples.path() + "/second.json", R"(["second"])");
    writeFile(samples.path() + "/none.json", R"([])");
    SampleServiceProcess process({"--port", "0", "--print-port", "--samples", samples.path()});
    const std::string base = "http://127.0.0.1:" + process.firstLine();

    const std::pair<std::string, std::string> cases[] = {
        {"/v2/list", R"(["first"])"},
        {"/v2/list?page=1", R"(["first"])"},
        {"/v2/list?page=0", R"(["first"])"},
        {"/v2/list?page=2", R"(["second"])"},
        {"/v2/list?page=3", "[]"},
        {"/v2/list?page=40", "[]"},
        {"/v2/list?orderBy=popular&page=1", R"(["popular"])"},
        {"/v2/list?orderBy=popular&page=4", "[]"},
        {"/v2/single?page=1", R"(["first"])"},
    };
    for (const auto& [path, body] : cases) {
        auto outcome = request(base, "GET", path);
        ASSERT_EQ(outcome->successes, 1) << path;
        EXPECT_EQ(text(outcome->answer), body) << path;
    }
    // /v2/single has no route taking later pages, so page 2 is not found.
    auto later = request(base, "GET", "/v2/single?page=2");
    ASSERT_EQ(later->failures, 1);
    EXPECT_EQ(later->error.statusCode, 404) << "a list without a later page has none";
}

// Every list the bundled samples page through ends: the pages past its last are
// empty, never its first again.
TEST_F(SampleServiceTest, TheBundledPagedListsAreEmptyPastTheirLastPage) {
    SampleServiceProcess process({"--port", "0", "--print-port"});
    const std::string base = "http://127.0.0.1:" + process.firstLine();
    // The rows of a list answer, whatever its shape.
    const auto rows = [](const Value& answer) -> Value {
        // List answers come as a bare array, a data array, or under followingClubs.
        if (answer.isArray())
            return answer;
        return answer["data"].isArray() ? answer["data"] : answer["followingClubs"];
    };
    const auto page = [&](const std::string& path, Value parameters, int number) {
        // parameters is a per-call copy, so setting page never leaks into the list's own
        // parameters.
        parameters.set("page", std::to_string(number));
        auto outcome = std::make_shared<Outcome>();
        HttpRequestManager::manager()->GET(base + path, parameters, onSuccess(outcome),
                                           onFailure(outcome));
        RunLoop::main().settle();
        EXPECT_EQ(outcome->successes, 1) << path << " page " << number;
        return rows(outcome->answer);
    };
    struct List {
        std::string path;
        Value parameters;
        int lastPage;
    };
    const List lists[] = {
        {"/v2/clubs/local", Value::dictionary({{"province", "上海"}, {"orderBy", "distance"}}), 2},
        {"/v2/clubs/local", Value::dictionary({{"province", "上海"}, {"orderBy", "popular"}}), 1},
        {"/v2/clubs/local", Value::dictionary({{"province", "北京"}, {"orderBy", "distance"}}), 1},
        {"/v2/members", Value::dictionary({{"order", "distance"}}), 3},
        {"/v2/teams", Value::dictionary({{"gameId", "all"}, {"orderBy", "points"}}), 3},
        {"/v2/me/teams", Value::dictionary({{"userId", "1001"}}), 2},
        {"/v2/my/followingClubs", Value::dictionary({{"userId", "1001"}}), 1},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.path + " " + list.parameters.toJson());
        for (int number = 1; number <= list.lastPage; ++number)
            EXPECT_FALSE(page(list.path, list.parameters, number).empty()) << "page " << number;
        // The two pages after the last must each be an empty array.
        for (int past = 1; past <= 2; ++past) {
            const Value later = page(list.path, list.parameters, list.lastPage + past);
            EXPECT_TRUE(later.isArray() && later.empty()) << "page " << list.lastPage + past;
        }
    }
}

// The two members of the chat road sign in as themselves with the app's own form.
TEST_F(SampleServiceTest, TheBundledSignInAnswersEachSampleMember) {
    SampleServiceProcess process({"--port", "0", "--print-port"});
    const std::string base = "http://127.0.0.1:" + process.firstLine();
    const std::pair<std::string, int> cases[] = {{"13800138000", 1001}, {"13800138001", 1002}};
    for (const auto& [cellphone, memberId] : cases) {
        auto outcome = std::make_shared<Outcome>();
        // The empty form builder makes this the multipart sign-in form.
        HttpRequestManager::manager()->POST(
            base + "/v2/login",
            Value::dictionary({{"cellphone", Value(cellphone)}, {"passphrase", Value("123456")}}),
            [](MultipartFormData&) {}, onSuccess(outcome), onFailure(outcome));
        RunLoop::main().settle();
        ASSERT_EQ(outcome->successes, 1) << cellphone;
        // Each cellphone signs in as its own sample member.
        EXPECT_EQ(outcome->answer["member"]["memberId"].intValue(), memberId) << cellphone;
    }
}

// The team tab and the team page show pictures the service draws: every badge,
// captain, member and club names one.
TEST_F(SampleServiceTest, TheBundledTeamAnswersNamePicturesTheServiceDraws) {
    SampleServiceProcess process({"--port", "0", "--print-port"});
    const std::string base = "http://127.0.0.1:" + process.firstLine();
    const auto answer = [this, &base](const std::string& path) {
        auto outcome = std::make_shared<Outcome>();
        HttpRequestManager::manager()->GET(base + path, Value(), onSuccess(outcome),
                                           onFailure(outcome));
        RunLoop::main().settle();
        EXPECT_EQ(outcome->successes, 1) << path;
        return outcome->answer;
    };
    std::vector<std::string> pictures;
    const Value list = answer("/v2/teams?gameId=all&orderBy=points&page=1")["data"];
    // At least ten teams, so the picture check covers many rows.
    ASSERT_GE(list.size(), 10u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        pictures.push_back(list[i]["avatarUrl"].text());
        pictures.push_back(list[i]["captainAvatarUrl"].text());
    }
    for (const char* team : {"/v2/teams/1", "/v2/teams/2", "/v2/teams/2001"}) {
        const Value page = answer(team)["data"];
        pictures.push_back(page["teamAvatarUrl"].text());
        if (page["teamClub"].isDictionary())
            pictures.push_back(page["teamClub"]["clubAvatar"].text());
        ASSERT_GE(page["members"].size(), 1u) << team;
        for (std::size_t i = 0; i < page["members"].size(); ++i)
            pictures.push_back(page["members"][i]["avatar"].text());
    }
    // Every badge, captain, member and club picture must point at this service's /pictures/ path.
    for (const auto& picture : pictures)
        EXPECT_EQ(picture.rfind(base + "/pictures/", 0), 0u) << picture;

    auto drawn = std::make_shared<Outcome>();
    // The last collected picture, a member's avatar, is fetched and must decode as an image.
    rawManager()->GET(pictures.back(), Value(), onSuccess(drawn), onFailure(drawn));
    RunLoop::main().settle();
    ASSERT_EQ(drawn->successes, 1);
    EXPECT_TRUE(Image::fromBytes(drawn->answer.bytes()));
}

// The discussion settings show the members asked for: each with the name and the
// portrait of his own page, in the order asked; an id no sample member has, none.
TEST_F(SampleServiceTest, TheBundledDiscussionMembersAreTheIdsAsked) {
    SampleServiceProcess process({"--port", "0", "--print-port"});
    const std::string base = "http://127.0.0.1:" + process.firstLine();
    const auto answer = [this, &base](const std::string& path, const Value& parameters) {
        auto outcome = std::make_shared<Outcome>();
        HttpRequestManager::manager()->GET(base + path, parameters, onSuccess(outcome),
                                           onFailure(outcome));
        RunLoop::main().settle();
        EXPECT_EQ(outcome->successes, 1) << path;
        return outcome->answer;
    };
    struct Case {
        std::vector<std::string> asked;
        std::vector<std::string> answered;
    };
    // Answers keep the asked order, drop unknown ids, give a repeated id once, and an empty
    // request gives an empty list.
    const Case cases[] = {
        {{"1004", "1002", "1013"}, {"1004", "1002", "1013"}},
        {{"1001", "9999", "1001", "1020"}, {"1001", "1020"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Value ids = Value::array();
        for (const auto& id : c.asked)
            ids.append(id);
        const Value members = answer(
            "/v2/me/discussion/members",
            Value::dictionary({{"accessToken", "x"}, {"memberIds", ids}, {"userId", "1001"}}));
        EXPECT_EQ(members["code"].text(), "1");
        std::vector<std::string> answered;
        for (const Value& member : members["data"].items()) {
            answered.push_back(member["memberId"].text());
            SCOPED_TRACE(answered.back());
            const Value page = answer("/v2/members/" + answered.back(), Value())["data"];
            // Each member's name and portrait must equal those on the member's own page.
            EXPECT_EQ(member["nickname"].text(), page["nickname"].text());
            EXPECT_EQ(member["avatarUrl"].text(), page["avatar"].text());
        }
        EXPECT_EQ(answered, c.answered);
    }
}

}  // namespace
