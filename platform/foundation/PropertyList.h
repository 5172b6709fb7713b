#pragma once

#include <string>

#include "platform/foundation/Value.h"

// Property-list files through libplist. Strings, integers, reals, booleans,
// dates (as reals), data, arrays and dictionaries.
namespace PropertyList {

enum class Format { Xml, Binary };

// The file's root value; missing when the file is absent or not a property list.
Value read(const std::string& path);
Value parse(const Bytes& bytes);
// Writes to a temporary file beside the target and renames it over the target.
// A value a property list cannot hold (null, missing, an unsigned integer above the
// signed 64-bit range) fails and leaves the old file.
[[nodiscard]] bool write(const std::string& path, const Value& value, Format format = Format::Xml,
                         unsigned mode = 0600);
bool canHold(const Value& value);
// The value with everything a property list cannot hold replaced by the empty text,
// at every depth.
Value storable(const Value& value);
Bytes serialize(const Value& value, Format format = Format::Xml);

}  // namespace PropertyList
