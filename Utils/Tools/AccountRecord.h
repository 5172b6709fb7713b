#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

// The signed-in member's record: the property-list dictionary "/Documents/info.plist"
// under the home folder. Nothing is cached: every call reads the file as it is now.
class AccountRecord {
public:
    using Entries = std::vector<std::pair<std::string, Value>>;

    static std::string path();
    // The record, or missing when there is no file or it does not hold a dictionary.
    static Value read();
    // The value under the key; missing when absent or when there is no record.
    static Value value(const std::string& key);
    // The value as plain text: a string as it is, a number or flag in its "%@" form,
    // "" for anything else or when absent.
    static std::string text(const std::string& key);
    // The same for a record already read.
    static std::string text(const Value& record, const std::string& key);
    // "isON" is "ON".
    static bool isSignedIn();
    // "userId" and "accessToken" from the record, as a request that needs a member
    // sends them, with the extra parameters after them.
    static Value memberParameters(std::initializer_list<std::pair<std::string, Value>> extra = {});

    // Replaces the whole file with these keys, in order (bootstrap, sign-up,
    // sign-in). A null or missing value is stored as the empty text, at any depth.
    // False when the file could not be written; the old file then stays.
    [[nodiscard]] static bool writeWhole(const Entries& entries);
    // The same from a dictionary (a template, so that braced lists pick the above).
    template <std::same_as<Value> V>
    [[nodiscard]] static bool writeWhole(const V& dictionary) {
        return writeDictionary(dictionary);
    }
    // Sets these keys of the record, in order, in one write; the other keys stay. A
    // null or missing value is stored as the empty text. False (nothing written)
    // when there is no record or the write failed.
    [[nodiscard]] static bool update(const Entries& entries);
    static bool remove();
    // Removes what writes interrupted before they were renamed into place (they may
    // hold the member's secrets). At launch, before anything writes.
    static void removeInterruptedWrites();

private:
    static bool writeDictionary(const Value& dictionary);
};
