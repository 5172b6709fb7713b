/*
 * Tests the capture stack end to end: the camera source setting decides whether a default video
 * device, a device input and picker camera frames exist, and a session with that input and a QR
 * metadata output decodes each frame it gets. Decoded codes reach the delegate only later, through
 * the main run loop, and a session that stops first drops them. The preview layer paints the
 * session's latest frame. Frames are picture files written into the fixture's TestFolder, and
 * every test resets all platform state before and after, so camera sources, running sessions and
 * queued run-loop work never carry over between tests.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/CaptureDevice.h"
#include "platform/device/CaptureMetadataOutput.h"
#include "platform/device/CaptureSession.h"
#include "platform/device/CaptureVideoPreviewLayer.h"
#include "platform/device/QrDecoder.h"
#include "platform/foundation/CameraSource.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/widgets/ImagePickerController.h"
#include "tests/support/QrPictures.h"
#include "tests/support/TestFolder.h"

namespace {

// Turns each reported metadata object into one "type value" string, so a test can compare every
// read across frames with a single vector.
class RecordingDelegate : public CaptureMetadataOutputDelegate {
public:
    void captureOutput_didOutputMetadataObjects(
        CaptureMetadataOutput&, const std::vector<MetadataObject>& objects) override {
        // Adds one entry per object, in the order given; a frame with no codes adds nothing.
        for (const auto& object : objects)
            reads.push_back(object.type + " " + object.stringValue);
    }
    // Grows across every frame the delegate is told about; nothing in the class clears it.
    std::vector<std::string> reads;
};

class CaptureTest : public ::testing::Test {
protected:
    // Resetting here and in TearDown means a failed test cannot leave a camera source or a running
    // session for the next one.
    void SetUp() override { PlatformReset::resetAll(); }
    void TearDown() override { PlatformReset::resetAll(); }

    // Writes the picture under the given name, extension and all, and returns its path; the write
    // is checked with EXPECT, so a failed write is reported but the path is still returned.
    std::string writeFrame(const std::string& name, const ImagePtr& picture) {
        const std::string path = m_folder.file(name);
        EXPECT_TRUE(QrPictures::writePng(picture, path));
        return path;
    }

    // A running session with a QR output reporting to the delegate.
    CaptureSessionPtr runningSession(const std::shared_ptr<RecordingDelegate>& delegate) {
        // EXPECT_TRUE only records a failure, so without a camera the session is still built, just
        // without an input.
        auto input = CaptureDeviceInput::deviceInputWithDevice(CaptureDevice::defaultVideoDevice());
        EXPECT_TRUE(input);
        auto session = std::make_shared<CaptureSession>();
        session->addInput(input);
        auto output = std::make_shared<CaptureMetadataOutput>();
        output->setMetadataObjectsDelegate(delegate);
        session->addOutput(output);
        // The types are set after addOutput; before an output joins a session its available types
        // are empty, as SessionTakesOneInputAndEachOutputOnce checks.
        output->setMetadataObjectTypes({CaptureMetadataOutput::kTypeQRCode});
        session->startRunning();
        return session;
    }

    // Frames written here can be handed to CameraSource one file at a time or as the whole folder.
    TestFolder m_folder{"capture"};
};

TEST_F(CaptureTest, DecoderFindsTheFirstCodeOrNothing) {
    const struct {
        const char* text;
        int width;
        int height;
    } codes[] = {{"https://www.zantor.com/clubs/12", 640, 480},
                 {"战队邀请 7", 320, 320},
                 {"http://127.0.0.1/a?b=c&d=e", 1280, 720}};
    // SCOPED_TRACE puts the code's text on any failure inside the loop, because all three cases
    // share one assertion.
    for (const auto& c : codes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QrDecoder::decode(*QrPictures::withCode(c.text, c.width, c.height)), c.text);
    }
    EXPECT_EQ(QrDecoder::decode(*QrPictures::blank()), std::nullopt);
    // An 8x8 blank picture re-read from its own PNG bytes also gives no code, so the decoder copes
    // with a tiny image that came from encoded data.
    EXPECT_EQ(QrDecoder::decode(*Image::fromBytes(QrPictures::blank(8, 8)->pngBytes())),
              std::nullopt);

    // A white 100x80 buffer with one byte per pixel, so a row stride of 100 matches the width.
    std::vector<std::uint8_t> grey(100 * 80, 255);
    EXPECT_EQ(QrDecoder::decodeGrey(grey.data(), 100, 80, 100), std::nullopt);
    // A stride of 50 is shorter than the 100-pixel width; the decoder gives nullopt rather than a
    // result.
    EXPECT_EQ(QrDecoder::decodeGrey(grey.data(), 100, 80, 50), std::nullopt) << "bad stride";
    EXPECT_EQ(QrDecoder::decodeGrey(nullptr, 100, 80, 100), std::nullopt);
}

TEST_F(CaptureTest, TheBundlesCameraPicturesHoldTheirCodes) {
    const std::string dir = Bundle::resourcesDir() + "/camera";
    auto picture = Image::fromFile(dir + "/qr-code.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(QrDecoder::decode(*picture), "https://www.zantor.com/app");

    // Pointing the source at a directory makes every picture in it a frame; the expected order
    // below is two frames without a code, then two carrying the same invitation.
    CameraSource::set(dir + "/frames");
    std::vector<std::optional<std::string>> found;
    for (const auto& path : CameraSource::framePaths())
        found.push_back(QrDecoder::decode(*Image::fromFile(path)));
    // The comparison is byte for byte, so this UTF-8 text must match the encoded code exactly.
    const std::string invitation = "Zantor电竞 战队邀请:扫码加入「闪电战队」";
    EXPECT_EQ(found, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt,
                                                              invitation, invitation}));
}

TEST_F(CaptureTest, SourcesMakeTheCameraItsFramesOrItsRefusal) {
    const std::string code = writeFrame("b-code.png", QrPictures::withCode("x"));
    const std::string blank = writeFrame("a-blank.jpg", QrPictures::blank());
    writeFrame("notes.txt", QrPictures::blank());

    struct Case {
        std::optional<std::string> source;
        bool camera;
        bool denied;
        std::vector<std::string> frames;
    };
    // Four sources: none gives no camera; "denied" gives a camera whose access is refused and no
    // frames; a single file is the only frame; the folder yields "a-blank.jpg" before "b-code.png"
    // though they were written the other way round, and leaves out "notes.txt" even though it
    // holds a picture.
    const Case cases[] = {
        {std::nullopt, false, false, {}},
        {"denied", true, true, {}},
        {code, true, false, {code}},
        {m_folder.path(), true, false, {blank, code}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.value_or("none"));
        CameraSource::set(c.source);
        EXPECT_EQ(CameraSource::hasCamera(), c.camera);
        EXPECT_EQ(CameraSource::isAccessDenied(), c.denied);
        EXPECT_EQ(CameraSource::framePaths(), c.frames);
        // A default device exists whenever there is a camera at all, the denied case included.
        EXPECT_EQ(static_cast<bool>(CaptureDevice::defaultVideoDevice()), c.camera);
        std::string error;
        auto input =
            CaptureDeviceInput::deviceInputWithDevice(CaptureDevice::defaultVideoDevice(), &error);
        // An input needs a camera that is not denied; the error text below is filled exactly when
        // no input comes back.
        EXPECT_EQ(static_cast<bool>(input), c.camera && !c.denied);
        EXPECT_EQ(error.empty(), static_cast<bool>(input));
        // The picker's camera takes the first frame.
        EXPECT_EQ(ImagePickerController::cameraPicture(),
                  c.frames.empty() ? std::nullopt : std::optional<std::string>(c.frames.front()));
        // The picker offers a camera only when there are frames, so "denied" has a device but no
        // picker camera.
        EXPECT_EQ(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera),
                  !c.frames.empty());
    }
    // Resetting inside the test checks that resetAll clears the folder source left by the last
    // case.
    PlatformReset::resetAll();
    EXPECT_FALSE(CameraSource::hasCamera());
}

TEST_F(CaptureTest, SessionTakesOneInputAndEachOutputOnce) {
    CameraSource::set("denied");
    // A null device gives no input, whatever the source.
    EXPECT_FALSE(CaptureDeviceInput::deviceInputWithDevice(nullptr));
    CameraSource::set(writeFrame("f.png", QrPictures::blank()));
    auto input = CaptureDeviceInput::deviceInputWithDevice(CaptureDevice::defaultVideoDevice());
    auto session = std::make_shared<CaptureSession>();
    EXPECT_EQ(session->sessionPreset, CaptureSession::kPresetHigh);
    session->startRunning();
    // Starting with no input leaves the session stopped; isRunning reports that at once.
    EXPECT_FALSE(session->isRunning()) << "nothing to run without an input";
    EXPECT_FALSE(session->canAddInput(nullptr));
    ASSERT_TRUE(session->canAddInput(input));
    session->addInput(input);
    // Once added, the same input cannot be added a second time.
    EXPECT_FALSE(session->canAddInput(input));
    auto output = std::make_shared<CaptureMetadataOutput>();
    EXPECT_TRUE(output->availableMetadataObjectTypes().empty());
    session->addOutput(output);
    session->addOutput(output);
    // Adding the same output twice keeps a single entry.
    EXPECT_EQ(session->outputs().size(), 1u);
    // The QR type becomes available only once the output sits in a session that has an input.
    EXPECT_EQ(output->availableMetadataObjectTypes(),
              std::vector<std::string>{CaptureMetadataOutput::kTypeQRCode});
}

TEST_F(CaptureTest, FramesOfTheSourceReachTheDelegateOnTheMainQueue) {
    // "1.png" sorts before "2.png", so the blank frame comes first and the code second.
    writeFrame("1.png", QrPictures::blank());
    writeFrame("2.png", QrPictures::withCode("https://www.zantor.com/e/3"));
    CameraSource::set(m_folder.path());
    auto delegate = std::make_shared<RecordingDelegate>();
    auto session = runningSession(delegate);
    ASSERT_TRUE(session->isRunning());
    // The count covers every running session, so it also shows that stopRunning below removes this
    // one.
    EXPECT_EQ(CaptureSession::runningSessionCount(), 1u);
    // No frame is taken until the first interval has passed.
    EXPECT_FALSE(session->currentFrame());

    // One interval delivers the first, blank frame: currentFrame is set, but the delegate hears
    // nothing.
    RunLoop::main().advance(CaptureSession::kFrameInterval);
    ASSERT_TRUE(session->currentFrame());
    EXPECT_TRUE(delegate->reads.empty()) << "the first frame holds no code";
    RunLoop::main().advance(CaptureSession::kFrameInterval);
    // The reported type string is the QR type's own identifier, followed by a space and the
    // decoded text.
    EXPECT_EQ(delegate->reads,
              std::vector<std::string>{"org.iso.QRCode https://www.zantor.com/e/3"});
    // Two more intervals show frames 1 and 2 again, and only frame 2 adds a read, giving 2 in all.
    RunLoop::main().advance(2 * CaptureSession::kFrameInterval);
    EXPECT_EQ(delegate->reads.size(), 2u) << "the frames come round again";

    session->stopRunning();
    EXPECT_EQ(CaptureSession::runningSessionCount(), 0u);
    // After stopping, advancing the clock further delivers no frames.
    RunLoop::main().advance(1);
    EXPECT_EQ(delegate->reads.size(), 2u);
}

TEST_F(CaptureTest, AReportIsDroppedWhenItsSessionStoppedFirst) {
    CameraSource::set(writeFrame("f.png", QrPictures::blank()));
    auto delegate = std::make_shared<RecordingDelegate>();
    auto session = runningSession(delegate);
    const auto code = QrPictures::withCode("hello");
    // Delivery sets every running session's current frame at once, but the decode report is queued
    // on the main run loop.
    CaptureSession::deliverToRunningSessions(code);
    EXPECT_EQ(session->currentFrame(), code);
    EXPECT_TRUE(delegate->reads.empty()) << "reported on the main queue, not at once";
    // Stopping before the queue runs makes the queued report be dropped rather than delivered
    // late.
    session->stopRunning();
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(delegate->reads.empty());

    // The same session can start again, and its next delivery is reported once.
    session->startRunning();
    CaptureSession::deliverToRunningSessions(code);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->reads, std::vector<std::string>{"org.iso.QRCode hello"});
}

TEST_F(CaptureTest, AnOutputFindsOnlyTheTypesItIsSetTo) {
    CameraSource::set(writeFrame("f.png", QrPictures::blank()));
    auto delegate = std::make_shared<RecordingDelegate>();
    auto session = runningSession(delegate);
    // Clearing the only output's types makes it ignore the QR code in the frame delivered below.
    session->outputs().front()->setMetadataObjectTypes({});
    session->deliverFrame(QrPictures::withCode("hello"));
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(delegate->reads.empty());
}

TEST_F(CaptureTest, PreviewDrawsTheLatestFrameFillingItsBounds) {
    CameraSource::set(writeFrame("f.png", QrPictures::blank()));
    auto delegate = std::make_shared<RecordingDelegate>();
    auto session = runningSession(delegate);
    auto preview = CaptureVideoPreviewLayer::layerWithSession(session);
    preview->setFrame({0, 0, 100, 100});
    // Fill scales the frame by the larger of the width and height ratios and crops the overflow.
    preview->setVideoGravity(VideoGravity::ResizeAspectFill);
    EXPECT_EQ(preview->session(), session);
    // Clipping keeps the cropped sides of the frame from drawing outside the 100x100 layer.
    EXPECT_TRUE(preview->clipsToBounds());

    // A wide frame, red on its left half: filling crops the sides, so the middle
    // column is red on the left of the centre and blue right of it.
    cairo_surface_t* wide = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 100);
    cairo_t* cr = cairo_create(wide);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 200, 100);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Worked through: scale = max(100/400, 100/100) = 1, and centring shifts the frame left by
    // (400-100)/2 = 150, so view x 10 shows frame x 160 (red, below 200) and view x 90 shows frame
    // x 240 (blue).
    session->deliverFrame(std::make_shared<Image>(wide, 1, "wide"));

    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cr = cairo_create(shot);
    preview->drawContent(cr);
    cairo_destroy(cr);
    // Cairo needs a flush after drawing before the surface's data is read directly.
    cairo_surface_flush(shot);
    // ARGB32 pixels are native-endian 32-bit words, so reading them as uint32 gives 0xAARRGGBB,
    // where 0xFFFF0000 is opaque red.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(shot));
    // The stride is in bytes and may exceed width times 4, so rows are indexed by stride / 4
    // pixels.
    const int stride = cairo_image_surface_get_stride(shot) / 4;
    EXPECT_EQ(pixels[50 * stride + 10], 0xFFFF0000u);
    EXPECT_EQ(pixels[50 * stride + 90], 0xFF0000FFu);
    // The top-left pixel is opaque red, not transparent, so the scaled frame reaches the corner.
    EXPECT_EQ(pixels[0], 0xFFFF0000u) << "the whole view is covered";
    cairo_surface_destroy(shot);
}

}  // namespace
