/*
 * Runs a QR scanning screen: a framed viewfinder, a scan line that a main run loop timer moves
 * down and up, and a capture session whose metadata output reports QR codes back to this
 * controller. The session is rebuilt each time the screen appears and stopped when it disappears.
 * The first read stops capture and the timer, then pushes a web page given the code's text. If no
 * camera input can be made, the screen pops itself and an alert follows once the transition is
 * over.
 */
#include "profile/CameraViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/WebCameraViewController.h"

namespace {

// Top of the scan line's travel: 230 points above the screen centre, the same top edge that
// setUpCremera gives the preview.
double lineTop() {
    return Window::screenSize().height / 2 - 230;
}

}  // namespace

CameraViewController::~CameraViewController() {
    // Cancels the repeating tick and halts capture before the members are released.
    stopTimer();
    stopSession();
}

void CameraViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::black());
    setTitle("二维码扫描");
    configUI();
}

void CameraViewController::configUI() {
    const Size screen = Window::screenSize();
    auto frame = make<ImageView>(Rect{0, 0, 280, 280});
    frame->setImage(Image::named("pick_bg"));
    // The frame's top is at centre minus 240 and it is 280 wide, so the 260-point preview set up
    // later sits 10 points inside it on each side.
    frame->setCenter({screen.width / 2, screen.height / 2 - 100});
    view()->addSubview(frame);

    // The line spans the frame's full 280-point width and is 2 points tall.
    m_line = make<ImageView>(Rect{screen.width / 2 - 140, lineTop(), 280, 2});
    m_line->setImage(Image::named("line"));
    view()->addSubview(m_line);

    // Scheduled with kTick (0.02 s); the returned id is kept so stopTimer can cancel it.
    m_timer = RunLoop::main().schedule(
        kTick, whileAlive(weakAs<CameraViewController>(), &CameraViewController::animation), kTick);
}

void CameraViewController::animation() {
    if (m_down) {
        ++m_step;
        // Same test as m_step >= 130; reaching 130 turns the line upward.
        if (2 * m_step >= 2 * kTurningStep)
            m_down = false;
    } else {
        --m_step;
        // Reaching 0 turns it downward again.
        if (m_step <= 0)
            m_down = true;
    }
    Rect frame = m_line->frame();
    frame.origin.y = lineTop() + 2 * m_step;
    m_line->setFrame(frame);
}

void CameraViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Capture is built again at each appearance, since it is stopped on disappearing and after a
    // read.
    setUpCremera();
}

void CameraViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // The camera does not run behind other screens.
    stopSession();
}

void CameraViewController::setUpCremera() {
    // Any earlier session is halted first; every capture object is then made afresh rather than
    // reused.
    stopSession();
    m_device = CaptureDevice::defaultVideoDevice();
    m_input = CaptureDeviceInput::deviceInputWithDevice(m_device);
    // A null input counts as no camera access: the screen leaves and the refusal alert shows.
    if (!m_input) {
        leaveWithAlert();
        return;
    }
    m_output = std::make_shared<CaptureMetadataOutput>();
    // The output reports reads to this screen through captureOutput_didOutputMetadataObjects.
    m_output->setMetadataObjectsDelegate(weakAs<CameraViewController>());
    m_session = std::make_shared<CaptureSession>();
    m_session->sessionPreset = CaptureSession::kPresetHigh;
    // Input and output are added only when the session accepts them; a refused one is skipped
    // without notice.
    if (m_session->canAddInput(m_input))
        m_session->addInput(m_input);
    if (m_session->canAddOutput(m_output))
        m_session->addOutput(m_output);
    // Only QR codes are reported.
    m_output->setMetadataObjectTypes({CaptureMetadataOutput::kTypeQRCode});

    // The previous preview is removed so repeated appearances do not stack layers.
    if (m_preview)
        m_preview->removeFromSuperview();
    const Size screen = Window::screenSize();
    m_preview = CaptureVideoPreviewLayer::layerWithSession(m_session);
    m_preview->setVideoGravity(VideoGravity::ResizeAspectFill);
    m_preview->setFrame({screen.width / 2 - 130, screen.height / 2 - 230, 260, 260});
    // Index 0 places the preview beneath the frame image and the scan line.
    view()->insertSubview(m_preview, 0);
    m_session->startRunning();
}

void CameraViewController::leaveWithAlert() {
    auto* navigation = navigationController();
    // Pops only when this screen is on top, so no other screen is popped in its place.
    if (navigation && navigation->topViewController().get() == this)
        navigation->popViewController(true);
    // Once the pop is over; the screen may be gone by then.
    dispatchAfter(ViewController::transitionDuration,
                  [] { AlertView::create("提示", kCameraRefused, {"确定"})->show(); });
}

void CameraViewController::captureOutput_didOutputMetadataObjects(
    CaptureMetadataOutput&, const std::vector<MetadataObject>& objects) {
    // An empty list gives empty text; otherwise only the first object's text is used.
    const std::string text = objects.empty() ? std::string() : objects.front().stringValue;
    // Capture and timer stop before the push, so the scan line halts and capture ends while the
    // web page is shown.
    stopSession();
    stopTimer();
    auto page = makeScreen<WebCameraViewController>();
    page->setUrlStr(text);
    if (auto* navigation = navigationController())
        navigation->pushViewController(page, true);
}

void CameraViewController::stopTimer() {
    // Id 0 means no timer; resetting to 0 makes repeat calls, such as the destructor's after a
    // read, do nothing.
    if (!m_timer)
        return;
    RunLoop::main().cancel(m_timer);
    m_timer = 0;
}

void CameraViewController::stopSession() {
    // Stops but keeps the session object, so setUpCremera can call this before replacing it.
    if (m_session)
        m_session->stopRunning();
}
