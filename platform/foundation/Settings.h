#pragma once

#include <string>

// Process-wide configuration: a value set by the host (from a flag) wins, then the
// environment variable ZANTOR_<KEY> (the key upper-cased, '.' as '_'), then the
// compiled-in default the caller gives.
namespace Settings {

std::string get(const std::string& key, const std::string& defaultValue);
void set(const std::string& key, const std::string& value);
void clear(const std::string& key);
void clearAll();

}  // namespace Settings
