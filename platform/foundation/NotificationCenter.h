#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct Notification {
    std::string name;
    Value userInfo;  // missing when posted without user information
};

// Main-thread notification centre; observers are called in the order they were added.
class NotificationCenter {
public:
    using ObserverId = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    ObserverId addObserver(const std::string& name, Handler handler);
    void removeObserver(ObserverId id);
    void post(const std::string& name, const Value& userInfo = Value());
    std::size_t observerCount(const std::string& name) const;
    void reset();

private:
    struct Entry {
        ObserverId id;
        std::string name;
        Handler handler;
    };
    std::vector<Entry> m_entries;
    ObserverId m_nextId = 1;
};
