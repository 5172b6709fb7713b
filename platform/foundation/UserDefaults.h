#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

// The standard user defaults: a property list in the home folder
// (<home>/Library/Preferences/defaults.plist). A change is seen by every read at
// once; the file follows on the main run loop a moment later, the changes of that
// moment written together, and at the latest when the app ends, the home changes
// or the defaults are reloaded. A value that is stored already changes nothing.
class UserDefaults {
public:
    // How long changes gather before they are written.
    static constexpr double kWriteDelaySeconds = 1;

    static UserDefaults& standard();

    Value objectForKey(const std::string& key) const;  // missing when absent
    // A missing value removes the key; a value holding null is not stored (a property
    // list cannot hold it, and storing it would make the whole file unwritable).
    void setObject(const std::string& key, const Value& value);
    void setBool(const std::string& key, bool value);
    bool boolForKey(const std::string& key) const;  // NO when absent
    void removeObject(const std::string& key);
    // Every change so far is stored, its write on its way; false when the last write failed.
    bool synchronize();
    // Writes the changes not yet written now; false when the write fails.
    bool flush();

    // Writes what is not written yet, then forgets the in-memory copy; the next read
    // loads the file of the current home.
    void reload();
    std::string path() const;

private:
    // All expect m_mutex held.
    void loadIfNeeded() const;
    bool writeLocked() const;
    void scheduleWriteLocked() const;

    mutable std::mutex m_mutex;
    mutable Value m_values;
    mutable bool m_loaded = false;
    mutable std::string m_loadedPath;
    mutable bool m_unwritten = false;    // changes the file does not hold yet
    mutable bool m_writeFailed = false;  // the last write failed
    mutable std::uint64_t m_scheduledIn =
        0;  // the run loop generation of the pending write; 0: none
};
