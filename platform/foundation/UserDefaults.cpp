#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

std::string UserDefaults::path() const {
    return Paths::library() + "/Preferences/defaults.plist";
}

void UserDefaults::loadIfNeeded() const {
    const std::string current = path();
    if (m_loaded && current == m_loadedPath) {
        return;
    }
    m_values = PropertyList::read(current);
    if (!m_values.isDictionary()) {
        m_values = Value::dictionary();
    }
    m_loaded = true;
    m_loadedPath = current;
    m_unsaved = false;
}

bool UserDefaults::save() const {
    Paths::makeDirectories(Paths::library() + "/Preferences");
    m_unsaved = !PropertyList::write(m_loadedPath, m_values, PropertyList::Format::Xml, 0600);
    return !m_unsaved;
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
    if (stored == value && stored.type() == value.type() && !m_unsaved) {
        return;  // the file holds it already
    }
    m_values.set(key, value);
    save();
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
    return !m_unsaved || save();
}

void UserDefaults::reload() {
    std::lock_guard lock(m_mutex);
    m_loaded = false;
    m_values = Value();
    m_loadedPath.clear();
}
