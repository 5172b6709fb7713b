/*
 * Tests MediaDecoder against a sample film served over loopback by a FakeWebService: what open
 * reports, pictures scaled into a target size while keeping the film's shape, sound resampled to a
 * chosen format, refusal of every address that is not plain http, a pixel budget on decoded
 * pictures, and a film cut short. Most tests open a decoder and pass it to decodeAll, which calls
 * next until End or Error and collects what comes out. The fixture registers the whole film and
 * two truncated copies in SetUp, and single tests add more answers to the same service. Picture
 * content is checked with the sample_film constants and bandOf.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/media/MediaDecoder.h"
#include "tests/platform/media/SampleFilm.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/LargeFilms.h"
#include "tests/support/LargePictures.h"
#include "tests/support/RawHttpPeer.h"

namespace {

using Step = MediaDecoder::Step;

// Holds what one decodeAll run pulled out, plus the final step, so a test can tell a clean End
// from an Error or from the guard running out.
struct Decoded {
    std::vector<VideoPicture> pictures;
    std::vector<SoundChunk> sound;
    Step last = Step::Nothing;
};

// Calls next until it returns End or Error; the 10000-pass guard stops a decoder that never
// finishes, and last then holds whatever step came last.
Decoded decodeAll(MediaDecoder& decoder) {
    Decoded out;
    for (int guard = 0; guard < 10000; ++guard) {
        // New objects on each pass, because the previous ones were moved into out.
        VideoPicture picture;
        SoundChunk sound;
        // Only the output that matches the returned step is kept; the other argument is left as it
        // was for that step.
        out.last = decoder.next(picture, sound);
        if (out.last == Step::Picture)
            out.pictures.push_back(std::move(picture));
        if (out.last == Step::Sound)
            out.sound.push_back(std::move(sound));
        if (out.last == Step::End || out.last == Step::Error)
            break;
    }
    return out;
}

// The sample film, whole and cut, served over loopback.
class MediaDecoderTest : public ::testing::Test {
protected:
    // All three answers come from the same bytes: the whole film, its first 2000 bytes (too short
    // for the header, as the refusal test expects), and its first half for the mid-film cut.
    void SetUp() override {
        const std::string film = sample_film::bytes();
        service.answer("GET", "/films/sample.mp4", 200, film, "video/mp4");
        service.answer("GET", "/films/cut-header.mp4", 200, film.substr(0, 2000), "video/mp4");
        service.answer("GET", "/films/cut-half.mp4", 200, film.substr(0, film.size() / 2),
                       "video/mp4");
    }

    std::string sampleUrl() const { return service.url("/films/sample.mp4"); }

    FakeWebService service;
};

TEST_F(MediaDecoderTest, DecodesTheSampleFilmScaledToTheTargetInOrder) {
    MediaDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(sampleUrl(), error)) << error;
    // These values come from open alone, before any picture is decoded.
    EXPECT_NEAR(decoder.info().duration, sample_film::kSeconds, 0.1);
    EXPECT_EQ(decoder.info().videoWidth, 320);
    EXPECT_EQ(decoder.info().videoHeight, 180);
    EXPECT_TRUE(decoder.info().hasSound);

    // 750 x 422 has the film's 16:9 shape (750 * 180 / 320 = 421.875, nearest 422), so pictures
    // fill the target.
    decoder.setTargetSize(750, 422);
    const Decoded film = decodeAll(decoder);
    EXPECT_EQ(film.last, Step::End);
    ASSERT_EQ(static_cast<int>(film.pictures.size()), sample_film::kPictures);
    EXPECT_TRUE(film.sound.empty()) << "no sound format asked for: decoded and dropped";
    double previous = -1;
    for (const auto& picture : film.pictures) {
        EXPECT_EQ(picture.width, 750);
        EXPECT_EQ(picture.height, 422);
        // Four bytes per pixel with no row padding, the ARGB32 layout that bandAt reads.
        EXPECT_EQ(picture.stride, 750 * 4);
        EXPECT_GT(picture.time, previous);
        // One picture at 25 a second lasts 0.04 s.
        EXPECT_NEAR(picture.duration, 0.04, 1e-9);
        previous = picture.time;
    }
    EXPECT_NEAR(film.pictures.front().time, 0, 1e-9);
    // Picture 0 is at 0 s, picture 30 at 1.2 s and picture 73 at 2.92 s, so each of the three
    // one-second bands is checked once.
    EXPECT_EQ(sample_film::bandOf(film.pictures[0]), sample_film::Band::Red);
    EXPECT_EQ(sample_film::bandOf(film.pictures[30]), sample_film::Band::Green);
    EXPECT_EQ(sample_film::bandOf(film.pictures[73]), sample_film::Band::Blue);
}

TEST_F(MediaDecoderTest, KeepsTheFilmsShapeInsideATargetOfAnotherShape) {
    MediaDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(sampleUrl(), error)) << error;
    // A square target: width is the limit, so height is 400 * 180 / 320 = 225.
    decoder.setTargetSize(400, 400);
    VideoPicture picture;
    SoundChunk sound;
    Step step;
    // Skips sound steps; the first other step must be a picture.
    while ((step = decoder.next(picture, sound)) == Step::Sound) {
    }
    ASSERT_EQ(step, Step::Picture);
    EXPECT_EQ(picture.width, 400);
    EXPECT_EQ(picture.height, 225);
}

TEST_F(MediaDecoderTest, ResamplesSoundToTheAskedFormat) {
    MediaDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(sampleUrl(), error)) << error;
    // Stereo samples are interleaved, so each chunk holds an even count, and the chunks' seconds
    // at 48000 Hz should add up to the 3 s film.
    decoder.setSoundFormat(48000, 2);
    const Decoded film = decodeAll(decoder);
    ASSERT_FALSE(film.sound.empty());
    double seconds = 0;
    for (const auto& chunk : film.sound) {
        EXPECT_EQ(chunk.channels, 2);
        EXPECT_EQ(chunk.samples.size() % 2, 0u);
        seconds += chunk.seconds(48000);
    }
    EXPECT_NEAR(seconds, sample_film::kSeconds, 0.1);
}

// No target size and no sound format: all 74 pictures still arrive and the run ends in End.
TEST_F(MediaDecoderTest, PlaysOverHttpFromLoopback) {
    MediaDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(sampleUrl(), error)) << error;
    const Decoded film = decodeAll(decoder);
    EXPECT_EQ(film.last, Step::End);
    EXPECT_EQ(static_cast<int>(film.pictures.size()), sample_film::kPictures);
}

TEST_F(MediaDecoderTest, RefusesWhatIsNotAFilmItCanReach) {
    // One answer is refused for its content type, the other for a small body that is not a film
    // even though its name ends in .mp4.
    service.answer("GET", "/films/page.html", 200, "<html>not a film</html>", "text/html");
    service.answer("GET", "/films/not-a-film.mp4", 200, "{\"code\":\"1\"}", "video/mp4");
    // A whole, playable film on the disk: only the way in refuses it.
    const std::string filmOnDisk = sample_film::writeCopy("film-on-disk.mp4");
    const struct {
        const char* why;
        std::string url;
    } cases[] = {
        {"404", service.url("/films/missing.mp4")},
        {"a web page", service.url("/films/page.html")},
        {"nothing listens", "http://127.0.0.1:1/film.mp4"},
        {"ftp is no way in", "ftp://127.0.0.1/film.mp4"},
        {"rtmp is no way in", "rtmp://127.0.0.1/live/film"},
        {"data: is no way in", "data:video/mp4;base64,AAAAIGZ0eXBpc29t"},
        {"concat: is no way in", "concat:" + sample_film::path() + "|" + sample_film::path()},
        {"subfile: is no way in", "subfile,,start,0,end,0,,:" + sample_film::path()},
        {"a file: address", "file:" + filmOnDisk},
        {"a file:// address", "file://" + filmOnDisk},
        {"a bare path", filmOnDisk},
        {"the bundle's film by its path", sample_film::path()},
        {"not a film", service.url("/films/not-a-film.mp4")},
        {"the header cut short", service.url("/films/cut-header.mp4")},
        {"empty", ""},
    };
    // A fresh decoder for each case; after a failed open, next must answer Error rather than End
    // or a picture.
    for (const auto& c : cases) {
        MediaDecoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.open(c.url, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        VideoPicture picture;
        SoundChunk sound;
        EXPECT_EQ(decoder.next(picture, sound), Step::Error) << c.why;
    }
}

// A loopback listener records every connection; the decoder gives up as soon as one
// is made, so that a connection that should not be made fails the test at once.
TEST_F(MediaDecoderTest, AnAddressOfAnotherProtocolOpensNoConnection) {
    // The handler only reads the request, so any connection is counted without any reply being
    // sent.
    RawHttpPeer listener([](RawHttpPeer::Connection& connection) { connection.readRequest(); });
    const std::string http = listener.url("/film.mp4");
    const std::string hostPort = http.substr(7, http.find('/', 7) - 7);
    const std::string filmOnDisk = sample_film::writeCopy("film-on-disk.mp4");
    const struct {
        const char* why;
        std::string url;
    } cases[] = {
        {"a raw connection", "tcp://" + hostPort},
        {"a raw connection with a path", "tcp://" + hostPort + "/film.mp4"},
        {"a raw connection in capitals", "TCP://" + hostPort},
        {"a TLS connection", "tls://" + hostPort},
        {"a raw connection behind async:", "async:tcp://" + hostPort},
        {"a raw connection behind cache:", "cache:tcp://" + hostPort},
        {"a raw connection as a subfile", "subfile,,start,0,end,0,,:tcp://" + hostPort},
        {"a file:// address", "file://" + filmOnDisk},
        {"ftp", "ftp://" + hostPort + "/film.mp4"},
        {"a proxy tunnel", "httpproxy://" + hostPort},
    };
    for (const auto& c : cases) {
        MediaDecoder decoder;
        // The interrupt becomes true as soon as the listener sees a connection, so a decoder that
        // connects is stopped and the count check below fails.
        decoder.setInterrupt([&listener] { return listener.connectionCount() > 0; });
        std::string error;
        EXPECT_FALSE(decoder.open(c.url, error)) << c.why;
        EXPECT_EQ(listener.connectionCount(), 0) << c.why;
    }

    // The listener sees the connection an http address makes.
    MediaDecoder decoder;
    decoder.setInterrupt([&listener] { return listener.connectionCount() > 0; });
    std::string error;
    // The control case: the same listener and interrupt do see the one connection that an http
    // address makes, which shows that a count of zero above means something.
    EXPECT_FALSE(decoder.open(http, error));
    EXPECT_EQ(listener.connectionCount(), 1);
}

// Motion-JPEG films of three black pictures: each picture decodes to the size it
// declares itself, whatever its container says.
TEST_F(MediaDecoderTest, PicturesPastThePixelBudgetAreNeverDecoded) {
    // The declared size is what the container states; width and height are the size of the JPEG
    // itself. 4096 x 4096 plays below, so one more row goes just past the budget.
    const struct {
        const char* why;
        int declaredWidth, declaredHeight, width, height;
    } cases[] = {
        {"16000 x 16000", 16000, 16000, 16000, 16000},
        {"16000 x 16000 in a film declaring 320 x 180", 320, 180, 16000, 16000},
        {"one row past the budget", 4096, 4097, 4096, 4097},
        {"declared past the budget", 16000, 16000, 320, 180},
    };
    for (const auto& c : cases) {
        service.answer("GET", "/films/large.avi", 200,
                       large_films::mjpegAvi(c.declaredWidth, c.declaredHeight,
                                             large_pictures::blackJpeg(c.width, c.height), 3),
                       "video/x-msvideo");
        MediaDecoder decoder;
        std::string error;
        // Refusal may come at open or during decoding; either way no picture may come out.
        if (decoder.open(service.url("/films/large.avi"), error)) {
            const Decoded film = decodeAll(decoder);
            EXPECT_TRUE(film.pictures.empty()) << c.why;
            EXPECT_TRUE(film.last == Step::End || film.last == Step::Error) << c.why;
        } else {
            EXPECT_FALSE(error.empty()) << c.why;
        }
    }

    // Within the budget, the same film plays.
    service.answer("GET", "/films/within.avi", 200,
                   large_films::mjpegAvi(4096, 4096, large_pictures::blackJpeg(4096, 4096), 3),
                   "video/x-msvideo");
    MediaDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(service.url("/films/within.avi"), error)) << error;
    decoder.setTargetSize(750, 422);
    const Decoded film = decodeAll(decoder);
    // The film holds three pictures, and all of them arrive.
    EXPECT_EQ(film.pictures.size(), 3u);
    EXPECT_EQ(film.last, Step::End);
}

TEST_F(MediaDecoderTest, AFilmCutInTheMiddleEndsWhereItStops) {
    MediaDecoder decoder;
    std::string error;
    // With half the bytes, some pictures decode before the data runs out but fewer than 74, and
    // the run may end in either End or Error.
    ASSERT_TRUE(decoder.open(service.url("/films/cut-half.mp4"), error)) << error;
    const Decoded film = decodeAll(decoder);
    EXPECT_TRUE(film.last == Step::End || film.last == Step::Error);
    EXPECT_GT(film.pictures.size(), 0u);
    EXPECT_LT(static_cast<int>(film.pictures.size()), sample_film::kPictures);
}

}  // namespace
