#pragma once

#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

// The standard user defaults: a property list in the home folder
// (<home>/Library/Preferences/defaults.plist), written at once on every change; a
// value that is stored already and an in-step synchronize write nothing.
class UserDefaults {
public:
    static UserDefaults& standard();

    Value objectForKey(const std::string& key) const;  // missing when absent
    // A missing value removes the key; a value holding null is not stored (a property
    // list cannot hold it, and storing it would make the whole file unwritable).
    void setObject(const std::string& key, const Value& value);
    void setBool(const std::string& key, bool value);
    bool boolForKey(const std::string& key) const;  // NO when absent
    void removeObject(const std::string& key);
    bool synchronize();

    // Forgets the in-memory copy; the next read loads the file of the current home.
    void reload();
    std::string path() const;

private:
    // Both expect m_mutex held.
    void loadIfNeeded() const;
    bool save() const;

    mutable std::mutex m_mutex;
    mutable Value m_values;
    mutable bool m_loaded = false;
    mutable std::string m_loadedPath;
    mutable bool m_unsaved = false;  // the last write failed
};
