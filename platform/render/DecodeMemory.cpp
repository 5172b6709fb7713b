/*
 * Keeps one mutex-guarded count of decode bytes held against a budget. take blocks until a request
 * fits and returns a Turn, whose destructor gives the bytes back and wakes the waiters. setBytes
 * changes the budget and also wakes them, so each rechecks against the new one.
 */
#include "platform/render/DecodeMemory.h"

#include <condition_variable>
#include <mutex>

#include "platform/foundation/ResetRegistry.h"

namespace DecodeMemory {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable freed;
    std::size_t budget = kDefaultBytes;
    std::size_t held = 0;
    std::size_t waiting = 0;
    std::size_t turnsTaken = 0;
};

State& state() {
    static State s;
    return s;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { setBytes(kDefaultBytes); }};

}  // namespace

Turn::~Turn() {
    // A Turn holding zero (moved from, or taken for zero bytes) has nothing to give back and wakes
    // no one.
    if (m_bytes == 0)
        return;
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.held -= m_bytes;
    }
    // notify_all rather than one: the bytes freed may let several smaller waiters fit.
    s.freed.notify_all();
}

std::optional<Turn> take(std::size_t bytes) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    // A request larger than the whole budget could never fit and would wait forever, so it is
    // refused at once; with an 80 MB budget, a 90 MB request is refused.
    if (bytes > s.budget)
        return std::nullopt;
    ++s.waiting;
    // A budget made smaller meanwhile refuses a decode that waited for it.
    s.freed.wait(lock, [&] { return bytes > s.budget || s.held + bytes <= s.budget; });
    --s.waiting;
    if (bytes > s.budget)
        return std::nullopt;
    s.held += bytes;
    ++s.turnsTaken;
    return Turn(bytes);
}

bool couldFit(std::size_t bytes) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return bytes <= s.budget;
}

void setBytes(std::size_t bytes) {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.budget = bytes;
    }
    s.freed.notify_all();
}

std::size_t bytes() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.budget;
}

std::size_t heldBytes() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.held;
}

std::size_t waiting() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.waiting;
}

std::size_t turnsTaken() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.turnsTaken;
}

}  // namespace DecodeMemory
