/*
 * Keeps the signed-in member's record as one property-list dictionary file and holds no copy in
 * memory. Each getter calls read(), which parses the file again. Each write builds a whole
 * dictionary and hands it to PrivatePlist::write. update() reads, merges and writes, so it works
 * only after writeWhole() has created the file.
 */
#include "Utils/Tools/AccountRecord.h"

#include <filesystem>

#include "Utils/Tools/PrivatePlist.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

std::string AccountRecord::path() {
    return Paths::inHome("/Documents/info.plist");
}

Value AccountRecord::read() {
    Value record = PropertyList::read(path());
    // An array or an unreadable file is reported as missing, the same as no file, so callers need
    // to test only isMissing().
    if (!record.isDictionary()) {
        return Value();
    }
    return record;
}

// Reads the file once per key; to take several keys, call read() once and use text(record, key).
Value AccountRecord::value(const std::string& key) {
    return read()[key];
}

std::string AccountRecord::text(const std::string& key) {
    return text(read(), key);
}

std::string AccountRecord::text(const Value& record, const std::string& key) {
    const Value v = record[key];
    if (v.isString()) {
        return v.string();
    }
    if (v.isNumber() || v.isBool()) {
        return v.description();
    }
    return "";
}

bool AccountRecord::isSignedIn() {
    // Only the exact text "ON" counts; no file, or any other value, gives false.
    return text("isON") == "ON";
}

bool AccountRecord::writeWhole(const Entries& entries) {
    // Starts empty, so keys that are not in entries are dropped from the file.
    Value record = Value::dictionary();
    for (const auto& [key, value] : entries) {
        record.set(key, PropertyList::storable(value));
    }
    return PrivatePlist::write(path(), record);
}

bool AccountRecord::writeDictionary(const Value& dictionary) {
    if (!dictionary.isDictionary()) {
        return false;
    }
    return writeWhole(dictionary.entries());
}

bool AccountRecord::update(const Entries& entries) {
    Value record = read();
    // No record gives false without writing, so update() never creates the file.
    if (record.isMissing()) {
        return false;
    }
    // A property list has no null; "" is the app's cleared value.
    for (const auto& [key, value] : entries) {
        record.set(key, value.isNone() ? Value("") : value);
    }
    // Goes through the dictionary overload, so the merged values also pass through
    // PropertyList::storable.
    return writeWhole(record);
}

void AccountRecord::removeInterruptedWrites() {
    Paths::removeInterruptedWrites(std::filesystem::path(path()).parent_path().string());
}

bool AccountRecord::remove() {
    return Paths::removeFile(path());
}

Value AccountRecord::memberParameters(std::initializer_list<std::pair<std::string, Value>> extra) {
    Value parameters =
        Value::dictionary({{"userId", text("memberId")}, {"accessToken", text("token")}});
    // These are set after the two record keys, so an extra "userId" or "accessToken" replaces the
    // record's value.
    for (const auto& [key, value] : extra)
        parameters.set(key, value);
    return parameters;
}
