/*
 * Keeps a process-wide list of reset callbacks, each tagged with a stage. Each Entry adds itself
 * under the mutex with a fresh id and removes that id when destroyed. resetAll runs a snapshot of
 * the list ordered by stage.
 */
#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Registered {
    std::uint64_t id;
    ResetRegistry::Stage stage;
    ResetRegistry::Reset reset;
};

struct Registry {
    std::mutex mutex;
    std::vector<Registered> entries;
    std::uint64_t nextId = 1;
};

// Made on the first registration, from whichever static initialiser comes first;
// never destroyed, as entries of other files leave it during static destruction.
Registry& registry() {
    static auto* shared = new Registry;
    return *shared;
}

}  // namespace

ResetRegistry::Entry::Entry(Stage stage, Reset reset) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    m_id = r.nextId++;
    r.entries.push_back({m_id, stage, std::move(reset)});
}

ResetRegistry::Entry::~Entry() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.entries, [this](const Registered& entry) { return entry.id == m_id; });
}

void ResetRegistry::resetAll() {
    std::vector<Registered> entries;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // Copied so the callbacks run without the lock; a callback that creates or destroys an
        // Entry would otherwise deadlock.
        entries = r.entries;
    }
    // The sort is stable, so entries of one stage keep their registration order, and stages run in
    // the enum's declaration order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Registered& a, const Registered& b) { return a.stage < b.stage; });
    for (const Registered& entry : entries)
        entry.reset();
}
