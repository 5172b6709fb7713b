#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaDecoder.h"

// Decodes one film on its own thread, ahead of the player, into a small bounded
// queue of pictures (and sound). The player takes them on the main thread when
// they are due. While it may run (opening, or room in the queue) the worker
// counts as work in flight of the main run loop, so that settle() waits for it.
// Destroying the worker stops and joins the thread; no event arrives after that.
class DecodeWorker {
public:
    static constexpr std::size_t kPictureCapacity = 6;
    // Seconds of sound decoded ahead at most while pictures are waiting too.
    static constexpr double kSoundAhead = 10.0;

    // Called on the main thread.
    struct Events {
        std::function<void(const MediaDecoder::Info&)> opened;
        std::function<void(const std::string&)> failed;
        // A picture or the end arrived while the player was waiting for one.
        std::function<void()> ready;
    };
    struct Options {
        std::string url;
        int pixelWidth = 0;
        int pixelHeight = 0;
        int soundRate = 0;  // 0: sound is decoded and dropped
        int soundChannels = 0;
    };

    DecodeWorker(Options options, Events events);
    ~DecodeWorker();
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    // Pictures made from now on fit this size. Any thread.
    void setTargetSize(int pixelWidth, int pixelHeight);

    // Main thread. The time of the next picture, or none for now. With `wait`,
    // blocks until a picture is there or the decoding is over (the manual clock's
    // view of decoding: it takes no clock time).
    std::optional<double> nextPictureTime(bool wait);
    // Takes the next picture; call after nextPictureTime gave one.
    VideoPicture takePicture();
    // Gives a shown picture's pixel buffer back for reuse.
    void recycle(VideoPicture&& picture);
    // Takes the sound that starts before `upTo`.
    std::vector<SoundChunk> takeSound(double upTo);
    // Decoding is over: the end of the film, a failure or a stop.
    bool finished() const;
    // Where the last picture or sound ended (seconds); meaningful once finished.
    double endTime() const;
    // The player found nothing due and waits: the next picture posts `ready`.
    void wantReady();

private:
    struct Link;
    void run();
    bool decodeOne(MediaDecoder& decoder);
    bool hasRoomLocked() const;
    void syncWorkLocked();
    void finish(std::unique_lock<std::mutex>& lock);
    // Updates the work in flight, unlocks and wakes whoever waits for a change.
    void publish(std::unique_lock<std::mutex>& lock);
    void post(std::function<void(Events&)> call);
    void postFailure(const std::string& error);
    // Tells a player waiting for a picture that one (or the end) is there.
    void wakeReaderLocked();

    Options m_options;
    std::shared_ptr<Link> m_link;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<VideoPicture> m_pictures;
    std::deque<SoundChunk> m_sound;
    std::vector<std::vector<std::uint8_t>> m_spareBuffers;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    bool m_stop = false;
    bool m_finished = false;
    RunLoop::Work m_work;
    bool m_wantsReady = false;
    double m_endTime = 0;
    double m_soundSeconds = 0;
    std::thread m_thread;
};
