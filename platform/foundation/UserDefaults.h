#pragma once

#include <string>

#include "platform/foundation/Value.h"

// The standard user defaults: a property list in the home folder
// (<home>/Library/Preferences/defaults.plist), written at once on every change.
class UserDefaults {
public:
    static UserDefaults& standard();

    Value objectForKey(const std::string& key) const;  // missing when absent
    void setObject(const std::string& key, const Value& value);  // missing value removes
    void setBool(const std::string& key, bool value);
    bool boolForKey(const std::string& key) const;  // NO when absent
    void removeObject(const std::string& key);
    bool synchronize();

    // Forgets the in-memory copy; the next read loads the file of the current home.
    void reload();
    std::string path() const;

private:
    void load() const;
    mutable Value m_values;
    mutable bool m_loaded = false;
    mutable std::string m_loadedPath;
};
