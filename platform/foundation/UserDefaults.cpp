#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

namespace {

// After the app ended: what it stored is on disk, and the next read loads the home then set.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { UserDefaults::standard().reload(); }};

}  // namespace

std::string UserDefaults::path() const {
    return Paths::library() + "/Preferences/defaults.plist";
}

void UserDefaults::loadIfNeeded() const {
    const std::string current = path();
    if (m_loaded && current == m_loadedPath) {
        return;
    }
    if (m_loaded) {
        writeLocked();  // the changes belong to the home they were made in
    }
    m_values = PropertyList::read(current);
    if (!m_values.isDictionary()) {
        m_values = Value::dictionary();
    }
    m_loaded = true;
    m_loadedPath = current;
    m_unwritten = false;
    m_writeFailed = false;
}

bool UserDefaults::writeLocked() const {
    if (!m_unwritten) {
        return !m_writeFailed;
    }
    const std::string folder = m_loadedPath.substr(0, m_loadedPath.rfind('/'));
    Paths::makeDirectories(folder);
    m_writeFailed = !PropertyList::write(m_loadedPath, m_values, PropertyList::Format::Xml, 0600);
    m_unwritten = m_writeFailed;
    return !m_writeFailed;
}

void UserDefaults::scheduleWriteLocked() const {
    RunLoop& loop = RunLoop::main();
    // A reset of the loop drops its timers: a write scheduled before it is gone.
    if (m_scheduledIn == loop.generation()) {
        return;
    }
    m_scheduledIn = loop.generation();
    loop.schedule(kWriteDelaySeconds, [this] {
        std::lock_guard lock(m_mutex);
        m_scheduledIn = 0;
        writeLocked();
    });
}

Value UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    return m_values[key];
}

void UserDefaults::setObject(const std::string& key, const Value& value) {
    // A property list cannot hold null; storing one would make the whole file unwritable.
    if (!value.isMissing() && !PropertyList::canHold(value)) {
        return;
    }
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    const Value stored = m_values[key];
    if (stored == value && stored.type() == value.type()) {
        return;
    }
    m_values.set(key, value);
    m_unwritten = true;
    scheduleWriteLocked();
}

void UserDefaults::setBool(const std::string& key, bool value) {
    setObject(key, Value(value));
}

bool UserDefaults::boolForKey(const std::string& key) const {
    return objectForKey(key).boolValue();
}

void UserDefaults::removeObject(const std::string& key) {
    setObject(key, Value());
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    if (m_unwritten) {
        scheduleWriteLocked();  // a failed write is tried again
    }
    return !m_writeFailed;
}

bool UserDefaults::flush() {
    std::lock_guard lock(m_mutex);
    return !m_loaded || writeLocked();
}

void UserDefaults::reload() {
    std::lock_guard lock(m_mutex);
    if (m_loaded) {
        writeLocked();
    }
    m_loaded = false;
    m_values = Value();
    m_loadedPath.clear();
    m_unwritten = false;
    m_writeFailed = false;
}
