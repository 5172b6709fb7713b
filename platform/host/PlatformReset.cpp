/*
 * Hands the whole reset to ResetRegistry::resetAll in one call.
 */
#include "platform/host/PlatformReset.h"

#include "platform/foundation/ResetRegistry.h"

namespace PlatformReset {

void resetAll() {
    ResetRegistry::resetAll();
}

}  // namespace PlatformReset
