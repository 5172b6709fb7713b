/*
 * Exported C entry that runs a WindowHost on the caller's options and program and returns its exit
 * code.
 */
#include "platform/host/WindowModule.h"
#include "platform/host/window/WindowHost.h"

extern "C" __attribute__((visibility("default"))) int zantorRunWindowHost(
    const WindowOptions* options, const WindowProgram* program) {
    WindowHost host(*options, *program);
    return host.run();
}
