#pragma once

#include <string>

#include "platform/foundation/Value.h"

// Property-list files that hold a member's data: the file is readable by its owner
// only (0600) and so is the folder it sits in (0700), whatever the umask.
namespace PrivatePlist {

// Replaces the file atomically. What a property list cannot hold (a null, an integer
// beyond the signed 64-bit range) is stored as the empty text, at every depth. False
// (and the old file kept) when the value is missing or the write fails.
[[nodiscard]] bool write(const std::string& path, const Value& value);

}  // namespace PrivatePlist
