#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

class VideoPlayerView;

// The full-screen player of an event's films: a 16:9 player pinned to the top of
// an otherwise empty screen, with the navigation bar hidden and the back-swipe
// off. The tab shell lets the interface turn only while this screen (or a
// subclass) tops the selected tab. The player's back control and the end of the
// film pop it.
class VideoPlayViewController : public ViewController {
public:
    ~VideoPlayViewController() override;
    std::string className() const override { return "VideoPlayViewController"; }

    void setVideoURL(const std::string& url) { m_videoURL = url; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willRotateToInterfaceOrientation(InterfaceOrientation orientation,
                                          double duration) override;
    // The clock and battery go light over the black of the film.
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

private:
    friend class VideoPlayViewControllerTestApi;

    std::string m_videoURL;
    std::shared_ptr<VideoPlayerView> m_playerView;
    bool m_backSwipeWasEnabled = true;
};
