#pragma once

// The platform's process-wide state, reset in one call so that every test (and
// every fixture) starts from the same fresh platform. Each piece of state declares
// its reset beside its definition (platform/foundation/ResetRegistry.h).
namespace PlatformReset {

// Cancels every transfer in flight first, so that nothing of the old app lands
// afterwards; then drops the alerts, the app and every shared client; and last
// begins a new generation of the run loop on the manual clock with this thread as
// the main one, so that late ends and dispatches of older work are dropped.
void resetAll();

}  // namespace PlatformReset
