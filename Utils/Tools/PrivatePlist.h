#pragma once

#include <string>

#include "platform/foundation/Value.h"

// Property-list files that hold a member's data: the file is readable by its owner
// only (0600) and so is the folder it sits in (0700), whatever the umask.
namespace PrivatePlist {

// Replaces the file atomically; false (and the old file kept) when the value is not
// one a property list can hold or the write fails.
bool write(const std::string& path, const Value& value);

}  // namespace PrivatePlist
