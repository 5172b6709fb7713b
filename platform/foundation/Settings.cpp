/*
 * Keeps host-set overrides in a mutex-guarded map that get consults first, then an environment
 * variable read on every call, then the caller's default; a reset entry empties the overrides at
 * the ClientsAndState stage.
 */
#include "platform/foundation/Settings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/foundation/ResetRegistry.h"

namespace Settings {

namespace {

std::mutex g_mutex;
std::map<std::string, std::string> g_values;
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] { clearAll(); }};

// Key "net.timeout" becomes the prefix followed by "NET_TIMEOUT".
std::string environmentName(const std::string& key) {
    std::string name = "ZANTOR_";
    for (unsigned char c : key) {
        name += c == '.' ? '_' : static_cast<char>(std::toupper(c));
    }
    return name;
}

}  // namespace

std::string get(const std::string& key, const std::string& defaultValue) {
    {
        std::lock_guard lock(g_mutex);
        if (const auto it = g_values.find(key); it != g_values.end()) {
            return it->second;
        }
    }
    // The lock is released by now; an empty environment value still counts as set and is returned.
    if (const char* value = std::getenv(environmentName(key).c_str()); value != nullptr) {
        return value;
    }
    return defaultValue;
}

void set(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_mutex);
    g_values[key] = value;
}

void clear(const std::string& key) {
    std::lock_guard lock(g_mutex);
    g_values.erase(key);
}

void clearAll() {
    std::lock_guard lock(g_mutex);
    g_values.clear();
}

}  // namespace Settings
