#include "platform/media/VideoPlayback.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/DecodeWorker.h"

namespace {

// Sound is handed to the output this far ahead of the film's clock, which is
// about what the output holds before it plays it.
constexpr double kSoundLead = 0.15;
// With sound playing, the clock is looked at at least this often.
constexpr double kSoundTick = 0.05;
// A picture due this soon is shown now (clock times near 1e9 s carry rounding).
constexpr double kDueSlack = 1e-3;

}  // namespace

VideoPlayback::VideoPlayback(Callbacks callbacks)
    : m_callbacks(std::move(callbacks)), m_alive(std::make_shared<bool>(true)) {}

VideoPlayback::~VideoPlayback() {
    stop();
}

void VideoPlayback::stop() {
    cancelTick();
    m_worker.reset();  // stops and joins the decoding thread
    m_audio.reset();
    m_running = false;
    m_waitingForWorker = false;
}

void VideoPlayback::load(const std::string& url, int pixelWidth, int pixelHeight) {
    stop();
    if (m_picture) {
        m_picture.reset();
        if (m_callbacks.pictureChanged)
            m_callbacks.pictureChanged();
    }
    m_error.clear();
    m_duration = 0;
    m_heldTime = 0;
    m_paused = false;
    m_audio = AudioOutput::make();
    DecodeWorker::Options options;
    options.url = url;
    options.pixelWidth = pixelWidth;
    options.pixelHeight = pixelHeight;
    if (m_audio) {
        options.soundRate = m_audio->rate();
        options.soundChannels = m_audio->channels();
    }
    DecodeWorker::Events events;
    events.opened = [this](const MediaDecoder::Info& info) { opened(info); };
    events.failed = [this](const std::string& error) { failed(error); };
    events.ready = [this] { ready(); };
    setState(State::Loading);
    m_worker = std::make_unique<DecodeWorker>(std::move(options), std::move(events));
}

void VideoPlayback::setPixelSize(int pixelWidth, int pixelHeight) {
    if (m_worker)
        m_worker->setTargetSize(pixelWidth, pixelHeight);
}

void VideoPlayback::opened(const MediaDecoder::Info& info) {
    m_duration = info.duration;
    if (m_callbacks.timeChanged)
        m_callbacks.timeChanged();
    // The clock starts with the first picture.
    m_waitingForWorker = true;
    tick();
}

void VideoPlayback::failed(const std::string& error) {
    m_error = error;
    stop();
    setState(State::Failed);
}

void VideoPlayback::ready() {
    if (!m_waitingForWorker || !m_worker)
        return;
    tick();
}

double VideoPlayback::filmNow() const {
    return m_running ? RunLoop::main().now() - m_clockBase : m_heldTime;
}

double VideoPlayback::currentTime() const {
    const double t = filmNow();
    return m_duration > 0 ? std::clamp(t, 0.0, m_duration) : std::max(t, 0.0);
}

const VideoPicture* VideoPlayback::picture() const {
    return m_picture.get();
}

void VideoPlayback::startClockAt(double filmTime) {
    m_clockBase = RunLoop::main().now() - filmTime;
    m_heldTime = filmTime;
    m_running = !m_paused;
    m_waitingForWorker = false;
    if (m_audio)
        m_audio->setPaused(!m_running);
}

void VideoPlayback::play() {
    if (m_state != State::Paused)
        return;
    m_paused = false;
    setState(State::Playing);
    startClockAt(m_heldTime);
    tick();
}

void VideoPlayback::pause() {
    if (m_state != State::Playing)
        return;
    m_heldTime = filmNow();
    m_running = false;
    m_paused = true;
    cancelTick();
    if (m_audio)
        m_audio->setPaused(true);
    setState(State::Paused);
}

bool VideoPlayback::showDuePictures(double t) {
    // On a manual clock decoding takes no time: wait for the worker's next picture.
    const bool wait = RunLoop::main().isManualClock();
    VideoPicture shown;
    bool took = false;
    for (;;) {
        const auto next = m_worker->nextPictureTime(wait);
        if (!next || (*next > t + kDueSlack && (took || m_picture)))
            break;
        if (took)
            m_worker->recycle(std::move(shown));  // late: skipped
        shown = m_worker->takePicture();
        took = true;
    }
    if (!took)
        return false;
    if (m_picture)
        m_worker->recycle(std::move(*m_picture));
    m_picture = std::make_unique<VideoPicture>(std::move(shown));
    std::weak_ptr<bool> alive = m_alive;
    if (m_callbacks.pictureChanged)
        m_callbacks.pictureChanged();
    return !alive.expired();
}

void VideoPlayback::releaseSound(double t) {
    auto chunks = m_worker->takeSound(t + kSoundLead);
    if (!m_audio)
        return;
    for (const auto& chunk : chunks)
        m_audio->queue(chunk.samples.data(), chunk.samples.size());
}

void VideoPlayback::tick() {
    m_tick = 0;
    if (!m_worker || m_paused)
        return;
    std::weak_ptr<bool> alive = m_alive;
    if (m_state == State::Loading) {
        // The first picture sets the clock going.
        const auto first = m_worker->nextPictureTime(RunLoop::main().isManualClock());
        if (!first) {
            if (m_worker->finished()) {
                failed("the film has no pictures");
                return;
            }
            m_waitingForWorker = true;
            m_worker->wantReady();
            return;
        }
        startClockAt(*first);
        setState(State::Playing);
        if (alive.expired())
            return;
    } else if (m_waitingForWorker) {
        // The worker caught up. A picture that came later than it was due holds
        // the film at that picture's time instead of skipping what came late.
        m_waitingForWorker = false;
        if (filmNow() > m_waitUntil)
            startClockAt(m_waitUntil);
    }

    const double t = filmNow();
    if (!showDuePictures(t) && alive.expired())
        return;
    if (!m_worker)
        return;
    releaseSound(t);
    if (m_callbacks.timeChanged)
        m_callbacks.timeChanged();
    if (alive.expired() || !m_worker)
        return;

    if (const auto next = m_worker->nextPictureTime(false)) {
        schedule(m_audio ? std::min(*next, t + kSoundTick) : *next);
        return;
    }
    if (!m_worker->finished()) {
        // The next picture is on its way: look again when it comes.
        m_waitingForWorker = true;
        m_waitUntil = m_picture ? m_picture->time + m_picture->duration : t;
        m_worker->wantReady();
        return;
    }
    const double end = std::max(m_worker->endTime(), m_duration);
    if (t + kDueSlack < end) {
        schedule(end);
        return;
    }
    m_heldTime = end;
    m_running = false;
    m_worker.reset();
    m_audio.reset();
    setState(State::Ended);
}

void VideoPlayback::schedule(double filmTime) {
    cancelTick();
    const double delay = std::max(kDueSlack, filmTime - filmNow());
    m_tick = RunLoop::main().schedule(delay, [this] { tick(); });
}

void VideoPlayback::cancelTick() {
    if (m_tick)
        RunLoop::main().cancel(m_tick);
    m_tick = 0;
}

void VideoPlayback::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    if (m_callbacks.stateChanged)
        m_callbacks.stateChanged();
}
