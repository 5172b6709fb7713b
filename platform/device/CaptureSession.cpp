/*
 * Drives capture sessions. startRunning enters the session in a process-wide list of running
 * sessions. When the camera source lists frame paths, it also schedules a run-loop timer that
 * feeds those pictures in turn. Each delivered frame becomes the current frame, asks the observing
 * views to repaint and goes to every output's searchFrame. stopRunning cancels the timer and
 * removes the session from the list, and frames arriving while stopped are ignored. The shared
 * lists hold sessions, views and decoded images weakly, so they never keep them alive.
 */
#include "platform/device/CaptureSession.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/foundation/CameraSource.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace {

// The running sessions, for frames delivered to all of them (main thread only).
std::vector<std::weak_ptr<CaptureSession>>& runningSessions() {
    static std::vector<std::weak_ptr<CaptureSession>> sessions;
    return sessions;
}

// A picture file is decoded once while any session shows it.
ImagePtr frameAt(const std::string& path) {
    static std::map<std::string, std::weak_ptr<Image>> decoded;
    // Dead entries are pruned on each lookup, so a path is read from file again once nobody holds
    // its image.
    std::erase_if(decoded, [](const auto& entry) { return entry.second.expired(); });
    if (auto image = decoded[path].lock())
        return image;
    auto image = Image::fromFile(path);
    decoded[path] = image;
    return image;
}

}  // namespace

CaptureSession::~CaptureSession() {
    if (m_feedTimer)
        RunLoop::main().cancel(m_feedTimer);
}

bool CaptureSession::canAddInput(const CaptureDeviceInputPtr& input) const {
    // Only the first non-null input is kept; later ones are refused, and a second run needs no new
    // input.
    return input && !m_input;
}

void CaptureSession::addInput(const CaptureDeviceInputPtr& input) {
    if (canAddInput(input))
        m_input = input;
}

bool CaptureSession::canAddOutput(const CaptureMetadataOutputPtr& output) const {
    return output && std::find(m_outputs.begin(), m_outputs.end(), output) == m_outputs.end();
}

void CaptureSession::addOutput(const CaptureMetadataOutputPtr& output) {
    if (!canAddOutput(output))
        return;
    // The output learns its session first, so its reports can check that the session is still
    // running when they arrive.
    output->attach(shared_from_this());
    m_outputs.push_back(output);
}

void CaptureSession::startRunning() {
    if (m_running || !m_input)
        return;
    m_running = true;
    auto& sessions = runningSessions();
    std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
    sessions.push_back(weak_from_this());
    m_framePaths = CameraSource::framePaths();
    if (m_framePaths.empty())
        return;
    std::weak_ptr<CaptureSession> weak = weak_from_this();
    // The timer callback holds the session weakly, so a tick after the session is freed does
    // nothing; the destructor also cancels it.
    m_feedTimer = RunLoop::main().schedule(
        kFrameInterval,
        [weak] {
            if (auto self = weak.lock())
                self->feedNextFrame();
        },
        kFrameInterval);
}

void CaptureSession::stopRunning() {
    if (!m_running)
        return;
    m_running = false;
    if (m_feedTimer) {
        RunLoop::main().cancel(m_feedTimer);
        m_feedTimer = 0;
    }
    // One pass removes this session and any expired entries.
    std::erase_if(runningSessions(), [this](const auto& weak) {
        auto session = weak.lock();
        return !session || session.get() == this;
    });
}

void CaptureSession::feedNextFrame() {
    if (m_framePaths.empty())
        return;
    // Cycles through the paths: with 3 paths, successive ticks pick 0, 1, 2, 0, 1 and so on.
    const std::string& path = m_framePaths[m_nextFrame % m_framePaths.size()];
    ++m_nextFrame;
    deliverFrame(frameAt(path));
}

void CaptureSession::deliverFrame(const ImagePtr& frame) {
    if (!m_running || !frame)
        return;
    m_frame = frame;
    std::erase_if(m_observers, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : m_observers) {
        if (auto view = weak.lock())
            view->setNeedsDisplay();
    }
    // An output may stop the session; the outputs stay while they search.
    const auto outputs = m_outputs;
    for (const auto& output : outputs)
        output->searchFrame(frame);
}

void CaptureSession::deliverToRunningSessions(const ImagePtr& frame) {
    // Iterates over a copy, because a delivered frame may lead a session to stop and erase itself
    // from the list.
    const auto sessions = runningSessions();
    for (const auto& weak : sessions) {
        if (auto session = weak.lock())
            session->deliverFrame(frame);
    }
}

std::size_t CaptureSession::runningSessionCount() {
    std::size_t count = 0;
    for (const auto& weak : runningSessions()) {
        // Counts only entries that are still alive and still running.
        if (auto session = weak.lock(); session && session->isRunning())
            ++count;
    }
    return count;
}

void CaptureSession::addFrameObserver(const std::shared_ptr<View>& view) {
    if (view)
        m_observers.push_back(view);
}
