/*
 * Holds one clipboard for the process. Each read or write goes to the system function given to
 * useSystem when that function is set, and otherwise to a string kept here. The two directions are
 * checked separately, so a system with only write set still reads the process string. The
 * registered reset clears both.
 */
#include "platform/ui/Clipboard.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

struct State {
    Clipboard::System system;
    std::string text;
};

State& state() {
    // Allocated once and not deleted, so the state outlives static destruction; the reset assigns
    // a fresh State rather than freeing it.
    static auto* shared = new State;
    return *shared;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] { state() = State{}; }};

}  // namespace

std::string Clipboard::text() {
    const State& clipboard = state();
    return clipboard.system.read ? clipboard.system.read() : clipboard.text;
}

void Clipboard::setText(const std::string& text) {
    State& clipboard = state();
    if (clipboard.system.write)
        clipboard.system.write(text);
    else
        clipboard.text = text;
}

void Clipboard::useSystem(System system) {
    state().system = std::move(system);
}
