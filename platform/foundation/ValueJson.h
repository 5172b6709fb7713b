#pragma once

// The JSON tree under a Value, for the foundation's own readers and writers (text
// forms, property lists). Everything else reads values through Value alone.
#include <nlohmann/json.hpp>

#include "platform/foundation/Value.h"
