#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/media/MediaDecoder.h"

class AudioOutput;
class DecodeWorker;

// Plays one film on the main run loop's clock: a worker decodes ahead, each
// picture is shown when the clock reaches its time, sound goes to the host's
// output as the clock reaches it. While the worker has nothing ready the film
// waits (the clock of the film stops) and goes on when it has. On a manual clock
// the decoding takes no clock time at all, so tests see every picture in time.
class VideoPlayback {
public:
    enum class State { Idle, Loading, Playing, Paused, Ended, Failed };
    struct Callbacks {
        std::function<void()> pictureChanged;
        std::function<void()> stateChanged;
        std::function<void()> timeChanged;
    };

    explicit VideoPlayback(Callbacks callbacks);
    ~VideoPlayback();
    VideoPlayback(const VideoPlayback&) = delete;
    VideoPlayback& operator=(const VideoPlayback&) = delete;

    // Starts loading and then playing the film; pictures fit this pixel size.
    void load(const std::string& url, int pixelWidth, int pixelHeight);
    void setPixelSize(int pixelWidth, int pixelHeight);
    void play();
    void pause();
    // Stops the worker and drops the film.
    void stop();

    State state() const { return m_state; }
    // Seconds of the film shown now, and its length (0 while unknown).
    double currentTime() const;
    double duration() const { return m_duration; }
    // The picture shown now, or null before the first.
    const VideoPicture* picture() const;
    const std::string& error() const { return m_error; }

private:
    void opened(const MediaDecoder::Info& info);
    void failed(const std::string& error);
    void ready();
    void tick();
    // Shows the last picture due by film time t (skipping late ones). False when
    // none was due or the playback went away in the callback.
    bool showDuePictures(double t);
    void releaseSound(double t);
    void schedule(double filmTime);
    void cancelTick();
    void setState(State state);
    void startClockAt(double filmTime);
    double filmNow() const;

    Callbacks m_callbacks;
    std::unique_ptr<DecodeWorker> m_worker;
    std::unique_ptr<AudioOutput> m_audio;
    std::unique_ptr<VideoPicture> m_picture;
    std::shared_ptr<bool> m_alive;
    State m_state = State::Idle;
    std::string m_error;
    double m_duration = 0;
    // The film's time is the loop's clock minus m_clockBase while it runs, and
    // m_heldTime while it waits or is paused.
    double m_clockBase = 0;
    double m_heldTime = 0;
    // While waiting for the worker: the film's time at which the shown picture ends.
    double m_waitUntil = 0;
    bool m_running = false;
    bool m_waitingForWorker = false;
    bool m_paused = false;
    std::uint64_t m_tick = 0;
};
