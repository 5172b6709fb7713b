/*
 * Runs a MediaDecoder on a thread of its own and hands its pictures and sound to the main thread
 * through queues guarded by m_mutex. The thread loops in decodeOne, waiting on m_changed until the
 * queues have room; takePicture and takeSound remove items and publish, which wakes it again.
 * Events reach the player only through main-thread tasks that hold a weak pointer to the Link.
 * syncWorkLocked keeps a run loop work token active exactly while the worker can still make
 * progress.
 */
#include "platform/media/DecodeWorker.h"

#include <algorithm>
#include <chrono>

#include "platform/foundation/RunLoop.h"

namespace {

// The longest a manual-clock player waits for the worker (real time).
constexpr auto kLongestWait = std::chrono::seconds(5);

}  // namespace

// The events, reachable from posted tasks only while the worker lives.
struct DecodeWorker::Link {
    Events events;
};

DecodeWorker::DecodeWorker(Options options, Events events)
    : m_options(std::move(options)),
      m_link(std::make_shared<Link>(Link{std::move(events)})),
      m_targetWidth(m_options.pixelWidth),
      m_targetHeight(m_options.pixelHeight) {
    {
        std::lock_guard lock(m_mutex);
        // The token is taken before the thread starts (empty queues have room), so a settle()
        // right after construction already waits for the opening.
        syncWorkLocked();
    }
    m_thread = std::thread([this] { run(); });
}

DecodeWorker::~DecodeWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // With m_stop set the token ends; the notify wakes the waits in decodeOne and
        // nextPictureTime, and the decoder's interrupt reads m_stop to abort a blocked read.
        syncWorkLocked();
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // After the join nothing posts any more, and dropping the Link makes every task still queued
    // find no events to call.
    m_link.reset();
}

void DecodeWorker::post(std::function<void(Events&)> call) {
    std::weak_ptr<Link> weakLink = m_link;
    dispatchMain([weakLink, call = std::move(call)] {
        if (auto link = weakLink.lock())
            call(link->events);
    });
}

// An empty picture queue always has room, even with 10 s of sound queued, so a film whose sound
// runs far ahead still gets pictures decoded. Otherwise 6 queued pictures, or 10 s of sound, mean
// no room.
bool DecodeWorker::hasRoomLocked() const {
    if (m_pictures.empty())
        return true;
    return m_pictures.size() < kPictureCapacity && m_soundSeconds < kSoundAhead;
}

// The worker is work in flight while it can make progress that the player waits for.
void DecodeWorker::syncWorkLocked() {
    // Example: with 6 pictures queued the token ends and settle() stops waiting for the worker;
    // takePicture brings it to 5 and publish begins the work again.
    const bool running = !m_stop && !m_finished && hasRoomLocked();
    // Only a change of state touches the token, so beginWork is never called while a token is
    // active.
    if (running == m_work.isActive())
        return;
    if (running) {
        m_work = RunLoop::main().beginWork();
    } else {
        m_work.end();
    }
}

void DecodeWorker::setTargetSize(int pixelWidth, int pixelHeight) {
    std::lock_guard lock(m_mutex);
    m_targetWidth = pixelWidth;
    m_targetHeight = pixelHeight;
}

void DecodeWorker::run() {
    MediaDecoder decoder;
    decoder.setInterrupt([this] {
        std::lock_guard lock(m_mutex);
        return m_stop;
    });
    // Later setTargetSize calls are applied by decodeOne before each step.
    decoder.setTargetSize(m_options.pixelWidth, m_options.pixelHeight);
    decoder.setSoundFormat(m_options.soundRate, m_options.soundChannels);
    std::string error;
    const bool opened = decoder.open(m_options.url, error);
    {
        std::unique_lock lock(m_mutex);
        // A stop during the opening ends quietly, with no failure event.
        if (m_stop) {
            finish(lock);
            return;
        }
        if (!opened) {
            // Posted before the work ends, so that settle() sees the failure.
            postFailure(error);
            finish(lock);
            return;
        }
        post([info = decoder.info()](Events& events) {
            if (events.opened)
                events.opened(info);
        });
    }
    while (decodeOne(decoder)) {
    }
}

// Decodes one picture or sound chunk into the queue, waiting for room first.
// False once the decoding is over.
bool DecodeWorker::decodeOne(MediaDecoder& decoder) {
    VideoPicture picture;
    {
        std::unique_lock lock(m_mutex);
        // Blocks while the queues are full; takePicture, takeSound or the destructor wake it.
        m_changed.wait(lock, [this] { return m_stop || hasRoomLocked(); });
        if (m_stop) {
            finish(lock);
            return false;
        }
        // Read under the lock, as setTargetSize may run on any thread.
        decoder.setTargetSize(m_targetWidth, m_targetHeight);
        // Reuses a recycled buffer, so a decoded picture need not allocate a new one.
        if (!m_spareBuffers.empty()) {
            picture.pixels = std::move(m_spareBuffers.back());
            m_spareBuffers.pop_back();
        }
    }
    SoundChunk sound;
    // Decodes with the lock released, so the main thread can take and recycle meanwhile.
    const MediaDecoder::Step step = decoder.next(picture, sound);
    std::unique_lock lock(m_mutex);
    switch (step) {
        case MediaDecoder::Step::Picture:
            // m_endTime keeps the latest end of any picture or sound: a picture at 4.96 s lasting
            // 0.04 s makes it 5.0.
            m_endTime = std::max(m_endTime, picture.time + picture.duration);
            m_pictures.push_back(std::move(picture));
            break;
        case MediaDecoder::Step::Sound: {
            const double seconds = sound.seconds(m_options.soundRate);
            m_endTime = std::max(m_endTime, sound.time + seconds);
            m_soundSeconds += seconds;
            m_sound.push_back(std::move(sound));
            break;
        }
        case MediaDecoder::Step::Nothing:
            break;
        case MediaDecoder::Step::End:
            finish(lock);
            return false;
        case MediaDecoder::Step::Error:
            // An error while stopping (the interrupt aborting a read) is not reported.
            if (!m_stop)
                postFailure(decoder.lastError());
            finish(lock);
            return false;
    }
    // Only a picture wakes a waiting player; sound alone does not post ready.
    if (step == MediaDecoder::Step::Picture)
        wakeReaderLocked();
    publish(lock);
    return true;
}

void DecodeWorker::finish(std::unique_lock<std::mutex>& lock) {
    // Decoding over ends the work token in publish; the reader is woken so it sees the end, unless
    // the worker is being destroyed.
    m_finished = true;
    if (!m_stop)
        wakeReaderLocked();
    publish(lock);
}

void DecodeWorker::publish(std::unique_lock<std::mutex>& lock) {
    syncWorkLocked();
    lock.unlock();
    m_changed.notify_all();
}

void DecodeWorker::postFailure(const std::string& error) {
    post([error](Events& events) {
        if (events.failed)
            events.failed(error);
    });
}

void DecodeWorker::wakeReaderLocked() {
    if (!m_wantsReady)
        return;
    m_wantsReady = false;
    post([](Events& events) {
        if (events.ready)
            events.ready();
    });
}

std::optional<double> DecodeWorker::nextPictureTime(bool wait) {
    std::unique_lock lock(m_mutex);
    if (wait) {
        // Waits at most 5 s of real time; after that an empty queue still returns none.
        m_changed.wait_for(lock, kLongestWait,
                           [this] { return !m_pictures.empty() || m_finished || m_stop; });
    }
    if (m_pictures.empty())
        return std::nullopt;
    return m_pictures.front().time;
}

VideoPicture DecodeWorker::takePicture() {
    std::unique_lock lock(m_mutex);
    if (m_pictures.empty())
        return {};
    VideoPicture picture = std::move(m_pictures.front());
    m_pictures.pop_front();
    // Taking a picture may make room, so publish can restart the work and wake the worker.
    publish(lock);
    return picture;
}

void DecodeWorker::recycle(VideoPicture&& picture) {
    // A buffer without capacity gives nothing to reuse; beyond two spares the buffer is freed.
    if (picture.pixels.capacity() == 0)
        return;
    std::lock_guard lock(m_mutex);
    if (m_spareBuffers.size() < 2)
        m_spareBuffers.push_back(std::move(picture.pixels));
}

std::vector<SoundChunk> DecodeWorker::takeSound(double upTo) {
    std::vector<SoundChunk> taken;
    std::unique_lock lock(m_mutex);
    // Takes chunks strictly before upTo: with chunks at 0.0, 0.5 and 1.0 and upTo 1.0, the first
    // two are taken.
    while (!m_sound.empty() && m_sound.front().time < upTo) {
        m_soundSeconds -= m_sound.front().seconds(m_options.soundRate);
        taken.push_back(std::move(m_sound.front()));
        m_sound.pop_front();
    }
    // Set to exactly 0 when no sound is left, so rounding from the subtractions does not linger.
    if (m_sound.empty())
        m_soundSeconds = 0;
    if (!taken.empty())
        publish(lock);
    return taken;
}

bool DecodeWorker::finished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

double DecodeWorker::endTime() const {
    std::lock_guard lock(m_mutex);
    return m_endTime;
}

void DecodeWorker::wantReady() {
    std::lock_guard lock(m_mutex);
    m_wantsReady = true;
    // If a picture or the end is already there, ready is posted now; otherwise decodeOne or finish
    // posts it. wakeReaderLocked clears the flag, so one request posts one ready.
    if (!m_pictures.empty() || m_finished)
        wakeReaderLocked();
}
