#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/VideoPlayback.h"
#include "platform/ui/View.h"

class Label;
class PlayerControlButton;

// A ready-made film player: the picture, a top bar with the back control, a
// bottom bar with play and pause, elapsed time, progress, total time and full
// screen, and a lock at the side. The bars fade after a while and come back with
// a tap. Locked, only the back control (which unlocks) and the lock stay, and the
// interface keeps its orientation. Turned to landscape the player fills the
// window (full screen) until it turns back. The back control, unlocked and not in
// full screen, and the end of the film call the go-back callback.
class VideoPlayerView : public View {
public:
    static constexpr double kFadeDelay = 5;
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kBarHeight = 44;

    // A ready player view (no frame yet: its screen lays it out).
    static std::shared_ptr<VideoPlayerView> videoPlayerView();
    VideoPlayerView();
    ~VideoPlayerView() override;
    std::string className() const override { return "VideoPlayerView"; }

    // Starts loading and playing the film.
    void setVideoURL(const std::string& url);
    const std::string& videoURL() const { return m_url; }
    void setGoBackBlock(std::function<void()> block) { m_goBack = std::move(block); }
    // Stops the timed fading of the bars (the screen going away).
    void cancelAutoFadeOutControlBar();

    void play();
    void pause();
    VideoPlayback::State state() const { return m_playback.state(); }
    double currentTime() const { return m_playback.currentTime(); }
    double duration() const { return m_playback.duration(); }
    bool isLocked() const { return m_locked; }
    bool isFullScreen() const { return m_fullScreen; }
    bool areControlsShown() const { return m_controlsShown; }
    // The picture shown now (null before the first) and its size in pixels.
    const VideoPicture* shownPicture() const { return m_playback.picture(); }
    Size pictureSize() const;
    // The text of the loading or failure notice, empty when none shows.
    std::string notice() const;

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    void drawContent(cairo_t* cr) override;
    // A tap on the picture shows or hides the bars.
    void tap(Point local) override;

private:
    void build();
    void backTapped();
    void lockTapped();
    void playTapped();
    void fullScreenTapped();
    void setLocked(bool locked);
    void showControls();
    void hideControls();
    void armFade();
    void updateControls();
    void updateTime();
    void playbackStateChanged();
    void pictureChanged();
    void updatePixelSize();
    void orientationChanged();
    void enterFullScreen();
    void exitFullScreen();
    std::function<void()> weakly(void (VideoPlayerView::*method)());

    VideoPlayback m_playback;
    std::string m_url;
    std::function<void()> m_goBack;
    std::shared_ptr<View> m_topBar;
    std::shared_ptr<View> m_bottomBar;
    std::shared_ptr<PlayerControlButton> m_backButton;
    std::shared_ptr<PlayerControlButton> m_playButton;
    std::shared_ptr<PlayerControlButton> m_fullScreenButton;
    std::shared_ptr<PlayerControlButton> m_lockButton;
    std::shared_ptr<Label> m_elapsedLabel;
    std::shared_ptr<Label> m_totalLabel;
    std::shared_ptr<View> m_progressTrack;
    std::shared_ptr<View> m_progressFill;
    std::shared_ptr<Label> m_noticeLabel;
    // The shown picture wrapped for painting (owned; wraps the playback's pixels).
    struct PictureSurface;
    std::unique_ptr<PictureSurface> m_surface;
    bool m_locked = false;
    bool m_fullScreen = false;
    bool m_controlsShown = true;
    bool m_built = false;
    std::uint64_t m_fadeTimer = 0;
    NotificationCenter::ObserverId m_orientationObserver = 0;
    // Where the player sits when not in full screen.
    std::weak_ptr<View> m_home;
    std::size_t m_homeIndex = 0;
    int m_fullScreenHeight = 0;  // constraint id
    int m_shownSecond = -1;
};
