/*
 * Main-thread observer registry: entries of id, name and handler kept in a vector in insertion
 * order, which sets the order handlers are called. Ids start at 1 and only grow, so removal by id
 * stays exact while posts run. post snapshots the matching ids and looks each one up again before
 * calling it. The static kReset entry ties reset() to ResetRegistry's ClientsAndState stage.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/ResetRegistry.h"

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

namespace {

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { NotificationCenter::defaultCenter().reset(); }};

}  // namespace

NotificationCenter::ObserverId NotificationCenter::addObserver(const std::string& name,
                                                               Handler handler) {
    ZANTOR_ASSERT_MAIN_THREAD();
    const ObserverId id = m_nextId++;
    m_entries.push_back(Entry{id, name, std::move(handler)});
    return id;
}

void NotificationCenter::removeObserver(ObserverId id) {
    ZANTOR_ASSERT_MAIN_THREAD();
    std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
}

void NotificationCenter::post(const std::string& name, const Value& userInfo) {
    ZANTOR_ASSERT_MAIN_THREAD();
    // Handlers may add or remove observers while the post runs: walk a snapshot,
    // and skip anyone removed since it was taken.
    std::vector<ObserverId> ids;
    for (const auto& entry : m_entries) {
        if (entry.name == name) {
            ids.push_back(entry.id);
        }
    }
    const Notification notification{name, userInfo};
    // Observers added during this post are not in the snapshot, so they first hear a later post;
    // removed ones fail the lookup and are skipped.
    for (const ObserverId id : ids) {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [id](const Entry& entry) { return entry.id == id; });
        if (it == m_entries.end() || !it->handler) {
            continue;
        }
        // Copy: the handler may remove itself, which destroys the stored one.
        const Handler handler = it->handler;
        handler(notification);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [&name](const Entry& entry) { return entry.name == name; }));
}

void NotificationCenter::reset() {
    // Swapping first leaves m_entries empty before the old handlers are destroyed, so a handler's
    // destructor that reaches the centre sees it already cleared.
    std::vector<Entry> dropped;
    dropped.swap(m_entries);
}
