/*
 * Builds a ready film player view around a VideoPlayback, whose three callbacks drive it: a new
 * picture is wrapped in a cairo surface and repainted, a state change refreshes the controls and
 * handles failure and the film's end, and a time change refreshes the time labels and progress
 * fill. build creates the bars, buttons and labels once; button targets, the fade timer and the
 * orientation observer hold only weak references, so they do nothing once the view is gone. An
 * orientation change moves the view into its window for full screen and back to its earlier
 * superview at its earlier index.
 */
#include "platform/media/VideoPlayerView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/RunLoop.h"
#include "platform/media/PlayerControlButton.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kButtonSize = 44;
constexpr double kTimeWidth = 48;
constexpr double kTrackHeight = 3;
const char* const kLoadingText = "正在加载...";
const char* const kFailureText = "视频无法播放";

std::string clockText(double seconds) {
    const long total = std::lround(std::max(0.0, std::floor(seconds)));
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    }
    return text;
}

std::shared_ptr<Label> timeLabel(TextAlignment alignment) {
    auto label = make<Label>();
    label->setFont(Font::system(12));
    label->setTextColor(Color::white());
    label->setTextAlignment(alignment);
    label->setText("00:00");
    return label;
}

}  // namespace

// Owns only the cairo surface; the pixel bytes it wraps belong to the playback's current picture.
struct VideoPlayerView::PictureSurface {
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
    ~PictureSurface() {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

std::shared_ptr<VideoPlayerView> VideoPlayerView::videoPlayerView() {
    auto view = std::make_shared<VideoPlayerView>();
    view->build();
    return view;
}

// The callbacks capture this directly; the destructor stops the playback before any member goes
// away.
VideoPlayerView::VideoPlayerView()
    : m_playback({[this] { pictureChanged(); }, [this] { playbackStateChanged(); },
                  [this] { updateTime(); }}) {
    setBackgroundColor(Color::black());
    setClipsToBounds(true);
}

// The playback is stopped, joining its decoder, before the surface that wraps its pixels is
// released.
VideoPlayerView::~VideoPlayerView() {
    if (m_orientationObserver)
        NotificationCenter::defaultCenter().removeObserver(m_orientationObserver);
    cancelAutoFadeOutControlBar();
    m_playback.stop();
    m_surface.reset();
}

// Wraps a member function so a button target keeps only a weak reference; firing after the view is
// gone does nothing.
std::function<void()> VideoPlayerView::weakly(void (VideoPlayerView::*method)()) {
    std::weak_ptr<View> weakSelf = weak_from_this();
    return [weakSelf, method] {
        if (auto self = std::static_pointer_cast<VideoPlayerView>(weakSelf.lock()))
            ((*self).*method)();
    };
}

void VideoPlayerView::build() {
    // Runs once; both videoPlayerView and setVideoURL call it, and it needs the view already owned
    // by a shared_ptr for weak_from_this.
    if (m_built)
        return;
    m_built = true;
    const Color barColor = Color::black().withAlpha(0.4);
    m_topBar = View::create();
    m_topBar->setBackgroundColor(barColor);
    m_bottomBar = View::create();
    m_bottomBar->setBackgroundColor(barColor);

    using Glyph = PlayerControlButton::Glyph;
    m_backButton = make<PlayerControlButton>(Glyph::Back, "返回");
    m_backButton->addTarget(ControlEvent::TouchUpInside, weakly(&VideoPlayerView::backTapped));
    m_topBar->addSubview(m_backButton);

    // Starts as pause because loading goes on into playing; updateControls sets it from the state
    // afterwards.
    m_playButton = make<PlayerControlButton>(Glyph::Pause, "暂停");
    m_playButton->addTarget(ControlEvent::TouchUpInside, weakly(&VideoPlayerView::playTapped));
    m_elapsedLabel = timeLabel(TextAlignment::Center);
    m_totalLabel = timeLabel(TextAlignment::Center);
    m_progressTrack = View::create();
    m_progressTrack->setBackgroundColor(Color::white(1, 0.35));
    m_progressFill = View::create();
    m_progressFill->setBackgroundColor(Color::rgb(255, 102, 0));
    m_progressTrack->addSubview(m_progressFill);
    m_fullScreenButton = make<PlayerControlButton>(Glyph::FullScreen, "全屏");
    m_fullScreenButton->addTarget(ControlEvent::TouchUpInside,
                                  weakly(&VideoPlayerView::fullScreenTapped));
    for (const ViewPtr& v : std::initializer_list<ViewPtr>{
             m_playButton, m_elapsedLabel, m_progressTrack, m_totalLabel, m_fullScreenButton})
        m_bottomBar->addSubview(v);

    // The lock sits on the player itself rather than in a bar, so hiding the bottom bar while
    // locked leaves it in place.
    m_lockButton = make<PlayerControlButton>(Glyph::Unlock, "锁定");
    m_lockButton->setBackgroundColor(barColor);
    m_lockButton->setCornerRadius(kButtonSize / 2);
    m_lockButton->addTarget(ControlEvent::TouchUpInside, weakly(&VideoPlayerView::lockTapped));

    m_noticeLabel = make<Label>();
    m_noticeLabel->setFont(Font::system(14));
    m_noticeLabel->setTextColor(Color::white());
    m_noticeLabel->setTextAlignment(TextAlignment::Center);
    m_noticeLabel->setHidden(true);

    addSubview(m_noticeLabel);
    addSubview(m_topBar);
    addSubview(m_bottomBar);
    addSubview(m_lockButton);
    // Every control now exists, so the early return in updateControls no longer applies.
    updateControls();
    std::weak_ptr<View> weakSelf = weak_from_this();
    m_orientationObserver = NotificationCenter::defaultCenter().addObserver(
        Application::kOrientationDidChangeNotification, [weakSelf](const Notification&) {
            if (auto self = std::static_pointer_cast<VideoPlayerView>(weakSelf.lock()))
                self->orientationChanged();
        });
}

// Full screen: in landscape the player leaves its screen for the window and fills it.

void VideoPlayerView::orientationChanged() {
    // Landscape enters full screen only while the view is in a window; portrait leaves it.
    const bool landscape = isLandscape(Application::shared().interfaceOrientation());
    if (landscape && !m_fullScreen && window()) {
        enterFullScreen();
    } else if (!landscape && m_fullScreen) {
        exitFullScreen();
    }
}

void VideoPlayerView::enterFullScreen() {
    Window* host = window();
    View* home = superview();
    if (!host || !home)
        return;
    const auto& siblings = home->subviews();
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const ViewPtr& v) { return v.get() == this; });
    // The view's place among its siblings, so exitFullScreen can put it back there; if it is not
    // found, this equals the sibling count.
    m_homeIndex = static_cast<std::size_t>(it - siblings.begin());
    m_home = home->weak_from_this();
    m_fullScreen = true;
    // Holds the view alive while it changes parent.
    auto self = shared_from_this();
    host->addSubview(self);
    // The constraint id is kept so exitFullScreen can remove it.
    m_fullScreenHeight = addConstraint(
        LayoutConstraint::toSuperview(LayoutAttribute::Height, LayoutAttribute::Height));
    updateControls();
    showControls();
}

void VideoPlayerView::exitFullScreen() {
    m_fullScreen = false;
    removeConstraint(m_fullScreenHeight);
    m_fullScreenHeight = 0;
    auto self = shared_from_this();
    // If the old superview is gone, the view just leaves the window.
    if (auto home = m_home.lock()) {
        home->insertSubview(self, m_homeIndex);
    } else {
        removeFromSuperview();
    }
    m_home.reset();
    updateControls();
    showControls();
}

// Film

void VideoPlayerView::setVideoURL(const std::string& url) {
    build();
    m_url = url;
    // -1 matches no second, so the next updateTime rewrites the elapsed label.
    m_shownSecond = -1;
    // Decode size is points times screen scale, rounded: 375 by 211 at scale 2 gives 750 by 422.
    const double scale = Window::screenScale();
    const Size size = bounds().size;
    m_playback.load(url, static_cast<int>(std::lround(size.width * scale)),
                    static_cast<int>(std::lround(size.height * scale)));
    updateTime();
    showControls();
}

void VideoPlayerView::play() {
    m_playback.play();
}

void VideoPlayerView::pause() {
    m_playback.pause();
}

void VideoPlayerView::updatePixelSize() {
    const double scale = Window::screenScale();
    const Size size = bounds().size;
    m_playback.setPixelSize(static_cast<int>(std::lround(size.width * scale)),
                            static_cast<int>(std::lround(size.height * scale)));
}

void VideoPlayerView::setFrame(const Rect& frame) {
    // Compared before View::setFrame changes it, so a move alone does not resize the decoder's
    // pictures.
    const bool resized = frame.size != this->frame().size;
    View::setFrame(frame);
    if (resized)
        updatePixelSize();
}

void VideoPlayerView::pictureChanged() {
    // The playback has already handed the previous picture's buffer back for reuse when this runs,
    // so the surface wrapping it is dropped first.
    m_surface.reset();
    if (const VideoPicture* picture = m_playback.picture()) {
        m_surface = std::make_unique<PictureSurface>();
        m_surface->width = picture->width;
        m_surface->height = picture->height;
        // The playback keeps the pixels until the next picture replaces them.
        m_surface->surface = cairo_image_surface_create_for_data(
            const_cast<unsigned char*>(picture->pixels.data()), CAIRO_FORMAT_ARGB32, picture->width,
            picture->height, picture->stride);
    }
    setNeedsDisplay();
}

// Zero size before the first picture.
Size VideoPlayerView::pictureSize() const {
    if (!m_surface)
        return {};
    return {static_cast<double>(m_surface->width), static_cast<double>(m_surface->height)};
}

void VideoPlayerView::playbackStateChanged() {
    using State = VideoPlayback::State;
    const State state = m_playback.state();
    updateControls();
    if (state == State::Failed) {
        // Nothing to watch: the bars stay, with the way back.
        showControls();
        cancelAutoFadeOutControlBar();
        return;
    }
    if (state != State::Ended)
        return;
    // The end of the film: unlocked, back in portrait, and the screen goes back.
    setLocked(false);
    // The portrait request leads to the orientation notification, which leaves full screen.
    if (m_fullScreen)
        Application::shared().requestInterfaceOrientation(InterfaceOrientation::Portrait);
    if (m_goBack)
        m_goBack();
}

void VideoPlayerView::updateTime() {
    // Playback callbacks can arrive before build has made the labels.
    if (!m_built)
        return;
    const double elapsed = m_playback.currentTime();
    const double total = m_playback.duration();
    const int second = static_cast<int>(std::floor(elapsed));
    // The elapsed label is rewritten only when the whole second changes; the total is set each
    // time.
    if (second != m_shownSecond) {
        m_shownSecond = second;
        m_elapsedLabel->setText(clockText(elapsed));
    }
    m_totalLabel->setText(clockText(total));
    const Rect track = m_progressTrack->bounds();
    const double done = total > 0 ? std::clamp(elapsed / total, 0.0, 1.0) : 0;
    // Fill width is rounded to half a point: a 200-point track at 0.3337 gives 133.48, rounded to
    // 133, so 66.5.
    m_progressFill->setFrame({0, 0, std::round(track.width() * done * 2) / 2, track.height()});
}

// Controls

void VideoPlayerView::updateControls() {
    if (!m_built)
        return;
    using State = VideoPlayback::State;
    using Glyph = PlayerControlButton::Glyph;
    const State state = m_playback.state();
    // Loading counts as playing, so the button offers pause while the film loads.
    const bool playing = state == State::Playing || state == State::Loading;
    m_playButton->setGlyph(playing ? Glyph::Pause : Glyph::Play, playing ? "暂停" : "播放");
    m_lockButton->setGlyph(m_locked ? Glyph::Lock : Glyph::Unlock, m_locked ? "解锁" : "锁定");
    m_fullScreenButton->setGlyph(m_fullScreen ? Glyph::ExitFullScreen : Glyph::FullScreen,
                                 m_fullScreen ? "退出全屏" : "全屏");
    m_bottomBar->setHidden(m_locked);
    const bool loading = state == State::Loading || state == State::Idle;
    // The notice shows only while loading or after failure; in Idle it stays hidden, so its text
    // does not matter.
    m_noticeLabel->setHidden(!(state == State::Loading || state == State::Failed));
    m_noticeLabel->setText(state == State::Failed ? kFailureText : loading ? kLoadingText : "");
}

std::string VideoPlayerView::notice() const {
    return m_noticeLabel && !m_noticeLabel->isHidden() ? m_noticeLabel->text() : "";
}

void VideoPlayerView::showControls() {
    m_controlsShown = true;
    for (const auto& bar : {m_topBar, m_bottomBar, ViewPtr(m_lockButton)})
        View::animate(kFadeDuration, [&] { bar->setAlpha(1); });
    // Each showing restarts the countdown to the automatic fade.
    armFade();
}

void VideoPlayerView::hideControls() {
    cancelAutoFadeOutControlBar();
    m_controlsShown = false;
    for (const auto& bar : {m_topBar, m_bottomBar, ViewPtr(m_lockButton)})
        View::animate(kFadeDuration, [&] { bar->setAlpha(0); });
}

// Restarts the fade timer; the timer clears m_fadeTimer before hiding, so hideControls does not
// cancel a timer that has already fired.
void VideoPlayerView::armFade() {
    cancelAutoFadeOutControlBar();
    std::weak_ptr<View> weakSelf = weak_from_this();
    m_fadeTimer = RunLoop::main().schedule(kFadeDelay, [weakSelf] {
        if (auto self = std::static_pointer_cast<VideoPlayerView>(weakSelf.lock())) {
            self->m_fadeTimer = 0;
            self->hideControls();
        }
    });
}

void VideoPlayerView::cancelAutoFadeOutControlBar() {
    if (m_fadeTimer)
        RunLoop::main().cancel(m_fadeTimer);
    m_fadeTimer = 0;
}

void VideoPlayerView::tap(Point local) {
    (void)local;
    if (m_controlsShown) {
        hideControls();
    } else {
        showControls();
    }
}

void VideoPlayerView::backTapped() {
    armFade();
    // Back has three roles in order: unlock, leave full screen, then go back.
    if (m_locked) {
        setLocked(false);
        return;
    }
    if (m_fullScreen) {
        // Only asks for portrait; the orientation notification does the leaving.
        Application::shared().requestInterfaceOrientation(InterfaceOrientation::Portrait);
        return;
    }
    if (m_goBack)
        m_goBack();
}

void VideoPlayerView::lockTapped() {
    armFade();
    setLocked(!m_locked);
}

void VideoPlayerView::setLocked(bool locked) {
    m_locked = locked;
    // Tells the application delegate so the interface keeps its orientation while locked.
    if (auto delegate = Application::shared().delegate())
        delegate->setIsLockScreen(locked);
    updateControls();
}

void VideoPlayerView::playTapped() {
    armFade();
    // Any state but Paused asks for pause, which the playback ignores unless it is playing.
    if (m_playback.state() == VideoPlayback::State::Paused) {
        m_playback.play();
    } else {
        m_playback.pause();
    }
}

void VideoPlayerView::fullScreenTapped() {
    armFade();
    // Only requests the orientation; orientationChanged does the switch when the notification
    // arrives.
    Application::shared().requestInterfaceOrientation(
        m_fullScreen ? InterfaceOrientation::Portrait : InterfaceOrientation::LandscapeRight);
}

// Layout and painting

void VideoPlayerView::layoutSubviews() {
    if (!m_built)
        return;
    const Rect b = bounds();
    const double w = b.width();
    const double h = b.height();
    m_topBar->setFrame({0, 0, w, kBarHeight});
    m_backButton->setFrame({0, 0, kButtonSize, kBarHeight});
    m_bottomBar->setFrame({0, h - kBarHeight, w, kBarHeight});
    m_playButton->setFrame({0, 0, kButtonSize, kBarHeight});
    m_elapsedLabel->setFrame({kButtonSize, 0, kTimeWidth, kBarHeight});
    const double trackLeft = kButtonSize + kTimeWidth;
    // Example: width 375 gives a track from 92 to 283, 191 wide; below 184 points it gets width 0.
    const double trackRight = w - kButtonSize - kTimeWidth;
    m_progressTrack->setFrame({trackLeft, (kBarHeight - kTrackHeight) / 2,
                               std::max(0.0, trackRight - trackLeft), kTrackHeight});
    m_totalLabel->setFrame({trackRight, 0, kTimeWidth, kBarHeight});
    m_fullScreenButton->setFrame({w - kButtonSize, 0, kButtonSize, kBarHeight});
    // 10 points from the left edge, centred vertically.
    m_lockButton->setFrame({10, (h - kButtonSize) / 2, kButtonSize, kButtonSize});
    m_noticeLabel->setFrame({0, (h - 20) / 2, w, 20});
    // The progress fill depends on the track's new width.
    updateTime();
}

void VideoPlayerView::drawContent(cairo_t* cr) {
    if (!m_surface || !m_surface->surface)
        return;
    const Rect b = bounds();
    const double pw = m_surface->width;
    const double ph = m_surface->height;
    // Aspect fit: a 640 by 360 picture in 375 by 300 bounds gives fit ≈ 0.586, drawn 375 by 211
    // and offset about 44.5 down.
    const double fit = std::min(b.width() / pw, b.height() / ph);
    // Empty bounds give no scale to draw at.
    if (fit <= 0)
        return;
    const double w = pw * fit;
    const double h = ph * fit;
    cairo_translate(cr, (b.width() - w) / 2, (b.height() - h) / 2);
    cairo_scale(cr, fit, fit);
    cairo_set_source_surface(cr, m_surface->surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, pw, ph);
    cairo_fill(cr);
}
