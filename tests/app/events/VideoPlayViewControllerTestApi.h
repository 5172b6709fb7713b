#pragma once

#include "events/VideoPlayViewController.h"

// Read access to a VideoPlayViewController's inside, for its tests.
class VideoPlayViewControllerTestApi {
public:
    explicit VideoPlayViewControllerTestApi(const VideoPlayViewController& screen)
        : m_screen(screen) {}

    const std::string& videoURL() const { return m_screen.m_videoURL; }
    std::shared_ptr<VideoPlayerView> playerView() const { return m_screen.m_playerView; }

private:
    const VideoPlayViewController& m_screen;
};
