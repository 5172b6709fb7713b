/*
 * Checks that answers and pictures larger than their byte caps fail or are cut instead of arriving
 * whole, and that a pixel budget and a retry rule hold. Each test starts a RawHttpPeer whose
 * handler scripts exactly what the server writes on the socket. It then drives HttpRequestManager
 * or ImageCache and waits on the main run loop with runUntil or settle. hostileAnswers builds
 * three servers that never end within a given cap. The same list is used against the answer cap,
 * against a manager's own cut size, and against the picture cap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/net/HttpTransfer.h"
#include "platform/ui/ImageCacheViews.h"
#include "tests/platform/foundation/TempHome.h"
#include "tests/platform/net/NetTestFixture.h"
#include "tests/support/LargePictures.h"
#include "tests/support/RawHttpPeer.h"

namespace {

// Answers of requests, and pictures (which may be larger).
constexpr std::size_t kCap = HttpRequestManager::kMaxAnswerBytes;
// APictureLargerThanAnAnswerShows needs this to exceed kCap by a little over a kilobyte plus the
// PNG itself, or its ASSERT_LT fails.
constexpr std::size_t kPictureCap = HttpWireRequest::kMaxResponseBytes;

// Writes the answer's head, then body bytes until the client goes.
void sendEndlessly(RawHttpPeer::Connection& connection, const std::string& head,
                   const std::string& piece) {
    // If the head cannot be sent, the client has already gone, so no body is tried.
    if (!connection.send(head)) {
        return;
    }
    // Loops until a send fails, which happens only when the client closes or stops the transfer;
    // nothing in the body marks its end.
    while (connection.send(piece)) {
    }
}

// Pairs a handler with the name that SCOPED_TRACE prints and that the cutting test filters on.
struct HostileAnswer {
    std::string name;
    RawHttpPeer::Handler handler;
};

std::vector<HostileAnswer> hostileAnswers(std::size_t cap) {
    // 64 << 10 is 65536 spaces; each send of the filler or of its chunk adds that much body.
    const std::string filler(64 << 10, ' ');
    char size[16];
    // The chunk size line is hexadecimal, so 65536 becomes 10000; the chunk is that line, the
    // filler and CRLF, and no zero-size end chunk is ever sent.
    std::snprintf(size, sizeof size, "%zx", filler.size());
    const std::string chunk = std::string(size) + "\r\n" + filler + "\r\n";
    return {
        {"AnnouncedPastTheCapAndNeverSent",
         [cap](RawHttpPeer::Connection& connection) {
             if (connection.readRequest()) {
                 // Announces a Content-Length one past the cap and then sends no body, so the
                 // expected failure cannot come from counting received bytes.
                 connection.send(RawHttpPeer::head(200, "application/json", cap + 1));
                 connection.readRequest();  // holds the connection open until the client goes
             }
         }},
        {"ChunkedWithoutEnd",
         [chunk](RawHttpPeer::Connection& connection) {
             if (connection.readRequest()) {
                 // Chunked framing with no Content-Length, so the length is known only as chunks
                 // arrive.
                 sendEndlessly(connection,
                               "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                               "Transfer-Encoding: chunked\r\n\r\n",
                               chunk);
             }
         }},
        {"EndedByClosingThatNeverComes",
         [filler](RawHttpPeer::Connection& connection) {
             if (connection.readRequest()) {
                 // Neither a length nor chunking is given, so the body ends only when the
                 // connection closes.
                 sendEndlessly(connection,
                               "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                               "Connection: close\r\n\r\n",
                               filler);
             }
         }},
    };
}

class AnswerLimitsTest : public NetTest {};

TEST_F(AnswerLimitsTest, AnAnswerPastTheCapFailsAsALostConnection) {
    for (const auto& hostile : hostileAnswers(kCap)) {
        SCOPED_TRACE(hostile.name);
        // A fresh peer per case, destroyed at the end of the iteration, so one endless server
        // cannot hold the next case's connection.
        RawHttpPeer peer(hostile.handler);
        auto outcome = std::make_shared<Outcome>();
        HttpRequestManager::manager()->GET(peer.url("/clubs"), Value(), onSuccess(outcome),
                                           onFailure(outcome));

        // ASSERT leaves the test at the first case that never calls back, instead of running the
        // later cases on a stuck loop.
        ASSERT_TRUE(runUntil([&] { return outcome->calls() > 0; }));
        EXPECT_EQ(outcome->successes, 0);
        // All three servers must end in the same code that a dropped connection gives.
        EXPECT_EQ(outcome->error.code, HttpError::kNetworkConnectionLost);
    }
}

// The cap holds for an answer that says its length and one that does not.
TEST_F(AnswerLimitsTest, AnAnswerOfTheCapArrivesWholeAndOneByteMoreFails) {
    // size is the body length, chunked picks the framing, and arrives says whether a success is
    // expected.
    struct Case {
        std::size_t size;
        bool chunked;
        bool arrives;
    };
    const std::vector<Case> cases = {
        {kCap, false, true}, {kCap + 1, false, false}, {kCap, true, true}, {kCap + 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.chunked ? " chunked" : ""));
        const std::string body(c.size, 'x');
        // The handler captures c and body by reference; both outlive the peer, which is destroyed
        // at the end of the iteration.
        RawHttpPeer peer([&](RawHttpPeer::Connection& connection) {
            if (!connection.readRequest()) {
                return;
            }
            if (!c.chunked) {
                // Content-Length framing: the head and the whole body in one send.
                connection.send(RawHttpPeer::head(200, "text/plain", body.size()) + body);
                return;
            }
            char size[16];
            // One chunk carries the whole body, followed by the zero-size end chunk, so the
            // chunked answer is complete and only its size decides the outcome.
            std::snprintf(size, sizeof size, "%zx", body.size());
            connection.send(
                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                "Transfer-Encoding: chunked\r\n\r\n" +
                std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n");
        });
        auto outcome = std::make_shared<Outcome>();
        rawManager()->GET(peer.url("/big"), Value(), onSuccess(outcome), onFailure(outcome));

        ASSERT_TRUE(runUntil([&] { return outcome->calls() > 0; }));
        ASSERT_EQ(outcome->successes, c.arrives ? 1 : 0);
        if (c.arrives) {
            // A whole answer must arrive byte for byte, not cut short.
            EXPECT_EQ(outcome->answer.bytes().size(), c.size);
        } else {
            EXPECT_EQ(outcome->error.code, HttpError::kNetworkConnectionLost);
        }
    }
}

// A manager that wants the start of long answers (a page shows what fits) reads them
// up to its cap and stops the transfer there, however they go on: its success gets
// their start, marked cut. An answer of the cap is whole.
TEST_F(AnswerLimitsTest, ALongAnswerWhoseStartIsWantedIsCutAtTheCap) {
    // 1 << 20 is 1048576 bytes; the same value is the hostile servers' cap and this manager's
    // maximumAnswerBytes.
    constexpr std::size_t kStart = 1u << 20;
    std::vector<HostileAnswer> answers;
    for (auto& hostile : hostileAnswers(kStart)) {
        // The server that announces past the cap sends no body, so it has no start to deliver and
        // is left out.
        if (hostile.name != "AnnouncedPastTheCapAndNeverSent")
            answers.push_back(std::move(hostile));  // endless: only stopping ends them
    }
    // Builds a handler that announces size bytes and sends all of them at once.
    const auto sentWhole = [](std::size_t size) {
        return [size](RawHttpPeer::Connection& connection) {
            if (connection.readRequest())
                connection.send(RawHttpPeer::head(200, "text/html", size) + std::string(size, ' '));
        };
    };
    // 4 * kStart + 1 = 4194305 bytes, announced and sent in full, must still give only the first
    // kStart bytes, marked cut.
    answers.push_back({"AnnouncedAndSentWhole", sentWhole(4u * kStart + 1)});
    // Exactly kStart bytes is the boundary: it arrives with cut false.
    answers.push_back({"OfTheCap", sentWhole(kStart)});
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        RawHttpPeer peer(answer.handler);
        auto manager = HttpRequestManager::manager();
        // Both settings are made on this manager alone, before the fetch that uses them.
        manager->maximumAnswerBytes = kStart;
        manager->cutsLongAnswers = true;
        std::optional<HttpResponse> response;
        bool failed = false;
        manager->fetch(
            peer.url("/article"), [&](const HttpResponse& r) { response = r; },
            [&](const HttpError&) { failed = true; });

        // Waits for either callback so that a failure also ends the wait, then requires that the
        // callback was the success.
        ASSERT_TRUE(runUntil([&] { return response || failed; }));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->statusCode, 200);
        // Every server here sends only spaces, so the expected body is kStart spaces whatever the
        // framing.
        EXPECT_EQ(response->body, Bytes(kStart, ' '));
        // cut is true for every case except the one of exactly the cap.
        EXPECT_EQ(response->cut, answer.name != "OfTheCap");
    }
}

// A picture may be larger than an answer: up to the transport's own cap.
TEST_F(AnswerLimitsTest, APictureLargerThanAnAnswerShows) {
    TempHome home;
    std::string picture = large_pictures::blackPng(40, 30);
    // The padding makes the file kCap + 1025 bytes long, 1024 more than one past the answer cap.
    picture += std::string(kCap + 1 - picture.size() + 1024, '\0');  // after its end chunk
    // The padded size must stay under the picture cap, or the test would say nothing about that
    // cap.
    ASSERT_LT(picture.size(), kPictureCap);
    service.answer("GET", "/large.png", 200, picture, "image/png");
    auto view = make<ImageView>(Rect{0, 0, 40, 40});
    auto placeholder = Image::named("back");
    // setImage starts the download, and settle runs the loop until the decoded image is set on the
    // view.
    ImageCache::setImage(view, service.url("/large.png"), placeholder);
    RunLoop::main().settle();

    // Differing from the placeholder shows the picture replaced it; a pixelWidth of 40 shows the
    // PNG itself was decoded despite the padding.
    ASSERT_NE(view->image(), placeholder);
    EXPECT_EQ(view->image()->pixelWidth(), 40);
    ImageCache::clearMemory();
    ImageCache::clearDisk();
}

TEST_F(AnswerLimitsTest, APicturePastTheCapKeepsThePlaceholder) {
    TempHome home;
    // The same three servers, now capped at the picture limit.
    for (const auto& hostile : hostileAnswers(kPictureCap)) {
        SCOPED_TRACE(hostile.name);
        RawHttpPeer peer(hostile.handler);
        auto view = make<ImageView>(Rect{0, 0, 40, 40});
        auto placeholder = Image::named("back");
        bool ended = false;
        ImagePtr landed;
        ImageCache::setImage(view, peer.url("/face.png"), placeholder,
                             [&](ImagePtr image, const Bytes&) {
                                 ended = true;
                                 landed = image;
                             });

        ASSERT_TRUE(runUntil([&] { return ended; }));
        // A null image means the download failed; the view keeps the placeholder and no file is
        // written for that address.
        EXPECT_EQ(landed, nullptr);
        EXPECT_EQ(view->image(), placeholder);
        EXPECT_FALSE(std::filesystem::exists(ImageCache::diskPath(peer.url("/face.png"))));
    }
}

TEST_F(AnswerLimitsTest, PicturesBeyondThePixelBudgetKeepThePlaceholderAndAreNotCached) {
    TempHome home;
    service.answer("GET", "/huge.png", 200, large_pictures::blackPng(16000, 16000), "image/png");
    // The first two sizes must be refused and the third shown; wide.png differs from a 4096 square
    // by a single column.
    service.answer("GET", "/wide.png", 200, large_pictures::blackPng(4097, 4096), "image/png");
    service.answer("GET", "/fits.png", 200, large_pictures::blackPng(40, 30), "image/png");
    struct Case {
        std::string path;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"/huge.png", false}, {"/wide.png", false}, {"/fits.png", true}};
    auto placeholder = Image::named("back");
    std::vector<std::shared_ptr<ImageView>> thumbnails;
    for (const auto& c : cases) {
        // Eight views per picture, 24 in all, added in case order so that view i belongs to case i
        // / 8.
        for (int i = 0; i < 8; ++i) {  // one picture on many rows shares one download
            thumbnails.push_back(make<ImageView>(Rect{0, 0, 40, 40}));
            ImageCache::setImage(thumbnails.back(), service.url(c.path), placeholder);
        }
    }
    RunLoop::main().settle();

    for (std::size_t i = 0; i < thumbnails.size(); ++i) {
        // i / 8 recovers the case: views 0 to 7 are huge, 8 to 15 wide, and 16 to 23 fits.
        const Case& c = cases[i / 8];
        SCOPED_TRACE(c.path);
        EXPECT_EQ(thumbnails[i]->image() != placeholder, c.shown);
        EXPECT_EQ(std::filesystem::exists(ImageCache::diskPath(service.url(c.path))), c.shown);
    }
    // All eight views of huge.png must have caused a single request, even though the picture was
    // refused.
    EXPECT_EQ(service.requests("GET", "/huge.png").size(), 1u);
    ImageCache::clearMemory();
    ImageCache::clearDisk();
}

// Answers the first request of each connection and keeps it alive; a later request
// on the same connection is read, then the connection closes without an answer, as
// a server that timed the idle connection out while the request was on its way.
void answerOnceThenDrop(RawHttpPeer::Connection& connection) {
    // requestsRead counts the requests on this connection; at the second one the handler returns
    // without an answer and the connection closes.
    while (connection.readRequest()) {
        if (connection.requestsRead() > 1) {
            return;
        }
        // A two-byte body with a matching Content-Length keeps the connection usable for another
        // request.
        connection.send(RawHttpPeer::head(200, "application/json", 2) + "{}");
    }
}

TEST_F(AnswerLimitsTest, ARequestOnAKeptAliveConnectionThatClosedIsSentOnceUnlessIdempotent) {
    struct Case {
        std::string method;
        std::size_t arrivals;
    };
    // A POST must reach the server once; a GET, being idempotent, is sent again and arrives twice.
    const std::vector<Case> cases = {{"POST", 1}, {"GET", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        RawHttpPeer peer(answerOnceThenDrop);
        auto manager = HttpRequestManager::manager();
        auto first = std::make_shared<Outcome>();
        // The first GET opens the connection and gets the only answer that connection will ever
        // give.
        manager->GET(peer.url("/events"), Value(), onSuccess(first), onFailure(first));
        ASSERT_TRUE(runUntil([&] { return first->calls() > 0; }));
        ASSERT_EQ(first->successes, 1);

        auto second = std::make_shared<Outcome>();
        if (c.method == "POST") {
            manager->POST(peer.url("/signup"), Value::dictionary({{"eventId", Value("7")}}),
                          onSuccess(second), onFailure(second));
        } else {
            manager->GET(peer.url("/signup"), Value(), onSuccess(second), onFailure(second));
        }
        ASSERT_TRUE(runUntil([&] { return second->calls() > 0; }));
        // In both cases the second request still succeeds.
        EXPECT_EQ(second->successes, 1);

        // Counting the exact request line of /signup counts arrivals of the second request only,
        // across all connections of the peer.
        const auto lines = peer.requestLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.method + " /signup HTTP/1.1"),
                  static_cast<long>(c.arrivals));
    }
}

}  // namespace
