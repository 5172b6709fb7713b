#pragma once

#include "platform/foundation/Value.h"

// A friend as the service lists one.
Value buddy(const Value& id, const Value& nickname);
// The friends the sample service lists: 1002 南风 (a number), "1003" 老猫.
Value friends();
