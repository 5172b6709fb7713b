/*
 * Tracks, under one mutex, the decoded bytes of images that can decode again and the order they
 * were last drawn. Images report each new total through drawn and leave through forget. Past the
 * budget, the images at the back of the recency list are dropped from the tally and told to let go
 * of their pixels.
 */
#include "platform/render/DecodedPictureBudget.h"

#include <list>
#include <mutex>
#include <unordered_map>

#include "platform/foundation/ResetRegistry.h"
#include "platform/render/Image.h"

namespace DecodedPictureBudget {

namespace {

struct Held {
    std::size_t bytes = 0;
    // Position in recentFirst; std::list iterators stay valid across the splice and across other
    // entries' erases.
    std::list<const Image*>::iterator recent;
};

// Locked before any image's own lock, never after.
struct State {
    std::mutex mutex;
    std::size_t budget = kDefaultBytes;
    std::size_t held = 0;
    std::list<const Image*> recentFirst;
    std::unordered_map<const Image*, Held> images;
};

State& state() {
    static State s;
    return s;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { setBytes(kDefaultBytes); }};

void forgetLocked(State& s, const Image* image) {
    const auto found = s.images.find(image);
    if (found == s.images.end())
        return;
    s.held -= found->second.bytes;
    s.recentFirst.erase(found->second.recent);
    s.images.erase(found);
}

// The least recently drawn let go, all but `keep`.
void trimLocked(State& s, const Image* keep) {
    // Because drawn moves keep to the front, keep is at the back only when it is the only entry.
    while (s.held > s.budget && !s.recentFirst.empty() && s.recentFirst.back() != keep) {
        const Image* oldest = s.recentFirst.back();
        // The entry is removed before the image is told, so each loop sees a new back.
        // letGoOfDecoded takes the image's lock, which comes after this one.
        forgetLocked(s, oldest);
        oldest->letGoOfDecoded();
    }
}

}  // namespace

void setBytes(std::size_t bytes) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.budget = bytes;
    trimLocked(s, nullptr);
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

void drawn(const Image& image, std::size_t held) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto found = s.images.find(&image);
    if (found == s.images.end()) {
        s.recentFirst.push_front(&image);
        found = s.images.emplace(&image, Held{0, s.recentFirst.begin()}).first;
    } else {
        s.recentFirst.splice(s.recentFirst.begin(), s.recentFirst, found->second.recent);
    }
    // Replaces the image's old count: with 40 MB held and this image going from 2 MB to 6 MB, the
    // total becomes 44 MB.
    s.held = s.held - found->second.bytes + held;
    found->second.bytes = held;
    trimLocked(s, &image);
}

void forget(const Image& image) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    forgetLocked(s, &image);
}

}  // namespace DecodedPictureBudget
