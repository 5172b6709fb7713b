/*
 * Records view property changes made inside animate() blocks as per-view tracks, each tied to its
 * block's start and duration, and answers painted values by linear interpolation. Setters report
 * through willChange, which takes the innermost recording block. animate schedules a run-loop
 * timer that drops the block's tracks, repaints their views and calls the completion.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/FrameTime.h"
#include "platform/ui/View.h"

namespace {

struct Block {
    std::uint64_t id;
    double start;
    double duration;
};

struct Track {
    Animator::Property property;
    Animator::Values from;
    Animator::Values to;
    Block block;
};

struct State {
    std::vector<Block> recording;  // nested animate() blocks, innermost last
    std::map<const View*, std::vector<Track>> tracks;
    std::uint64_t nextId = 1;
    // Timers scheduled and not yet fired; reset zeroes this count once their run loop is dropped.
    std::size_t inFlight = 0;
};

// Never destroyed: views may outlive static destruction at exit.
State& state() {
    static State* s = new State;
    return *s;
}

// Once the new run loop generation dropped the animations' timers.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::AfterRunLoop, [] { Animator::reset(); }};

// For example, a block starting at 10 and lasting 2, moving alpha from 0 to 1, paints 0.5 at 11
// and 1 from 12 on. A zero duration jumps straight to `to`.
Animator::Values interpolate(const Track& track, double now) {
    const double end = track.block.start + track.block.duration;
    if (now <= track.block.start)
        return track.from;
    if (now >= end || track.block.duration <= 0)
        return track.to;
    const double t = (now - track.block.start) / track.block.duration;
    Animator::Values out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = track.from[i] + (track.to[i] - track.from[i]) * t;
    }
    return out;
}

std::vector<Track>::iterator findTrack(std::vector<Track>& tracks, Animator::Property property) {
    return std::find_if(tracks.begin(), tracks.end(),
                        [property](const Track& t) { return t.property == property; });
}

// Drops every track of the ended block, erases views left with none, and repaints the views it
// touched so they draw without the track.
void finish(std::uint64_t id) {
    auto& tracks = state().tracks;
    std::vector<View*> ended;
    for (auto it = tracks.begin(); it != tracks.end();) {
        auto& list = it->second;
        const auto before = list.size();
        std::erase_if(list, [id](const Track& t) { return t.block.id == id; });
        if (list.size() != before)
            ended.push_back(const_cast<View*>(it->first));
        it = list.empty() ? tracks.erase(it) : std::next(it);
    }
    for (View* view : ended)
        view->setNeedsDisplay();
}

}  // namespace

void Animator::animate(double duration, double delay, const std::function<void()>& changes,
                       std::function<void(bool)> completion) {
    ZANTOR_ASSERT_MAIN_THREAD();
    auto& s = state();
    // Negative times count as zero, and the block starts after the delay on the run loop's clock.
    duration = std::max(0.0, duration);
    delay = std::max(0.0, delay);
    const Block block{s.nextId++, RunLoop::main().now() + delay, duration};
    // Setters called by changes() read this block through willChange. Nested blocks push their own
    // and pop back to this one.
    s.recording.push_back(block);
    if (changes)
        changes();
    s.recording.pop_back();

    ++s.inFlight;
    // One timer per block fires when the block ends; the completion always receives true here.
    RunLoop::main().schedule(delay + duration, [id = block.id, completion = std::move(completion)] {
        --state().inFlight;
        finish(id);
        if (completion)
            completion(true);
    });
}

void Animator::willChange(View& view, Property property, const Values& from, const Values& to) {
    ZANTOR_ASSERT_MAIN_THREAD();
    auto& s = state();
    const bool recording = !s.recording.empty();
    // Most changes happen outside animations on views that never animated.
    if (!recording && !s.tracks.count(&view))
        return;
    // A change made outside any block to an animating property ends its track here, so the
    // property jumps to the new value.
    auto& tracks = s.tracks[&view];
    auto existing = findTrack(tracks, property);
    Values start = from;
    if (existing != tracks.end()) {
        // A new change starts from what is painted now, so nothing jumps.
        start = interpolate(*existing, RunLoop::main().now());
        tracks.erase(existing);
    }
    if (recording)
        tracks.push_back({property, start, to, s.recording.back()});
    // The map keeps only views with tracks, so the early return above stays a cheap lookup.
    if (tracks.empty())
        s.tracks.erase(&view);
}

bool Animator::presentationValue(const View& view, Property property, Values& out) {
    auto& tracks = state().tracks;
    auto it = tracks.find(&view);
    if (it == tracks.end())
        return false;
    auto track = findTrack(it->second, property);
    if (track == it->second.end())
        return false;
    out = interpolate(*track, FrameTime::now());
    return true;
}

std::size_t Animator::animationsInFlight() {
    return state().inFlight;
}

void Animator::forEachAnimatingView(const std::function<void(View&)>& each) {
    // Copied first, so `each` may change the animation map without breaking this loop.
    std::vector<View*> views;
    for (const auto& entry : state().tracks)
        views.push_back(const_cast<View*>(entry.first));
    for (View* view : views)
        each(*view);
}

void Animator::viewDestroyed(const View* view) {
    // Leaves no pointer to a destroyed view in the map.
    state().tracks.erase(view);
}

void Animator::reset() {
    auto& s = state();
    // Recording blocks and the id counter are kept, so block ids stay unique across resets.
    s.tracks.clear();
    s.inFlight = 0;
}
