#pragma once

#include "platform/foundation/Value.h"

// Checks a property list's bytes before the library parses them. The library
// aborts on a dictionary key holding U+0000 and recurses once per nesting level;
// a file that would reach either is refused here instead.
namespace PropertyListGuard {

constexpr int kMaxDepth = 512;

bool isSafeToParse(const Bytes& bytes);

}  // namespace PropertyListGuard
