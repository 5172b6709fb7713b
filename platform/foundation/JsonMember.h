#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

// Reads one member of a JSON object text without building the rest of the tree:
// the value under the key at the top level when it is a string, number, bool or
// null; missing when it is absent or a container, or when the text is not a JSON
// object (or nests deeper than Value::kMaxJsonDepth). A key given twice reads as
// its last value, as a full parse does.
namespace JsonMember {

Value topLevelScalar(std::string_view text, const std::string& key);

}  // namespace JsonMember
