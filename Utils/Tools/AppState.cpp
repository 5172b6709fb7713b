/*
 * Holds one process-wide weak pointer, so makeCurrent() never extends the state's life; current()
 * turns null once the owner releases it.
 */
#include "Utils/Tools/AppState.h"

namespace {

std::weak_ptr<AppState>& currentState() {
    static std::weak_ptr<AppState> state;
    return state;
}

}  // namespace

std::shared_ptr<AppState> AppState::current() {
    return currentState().lock();
}

void AppState::makeCurrent(const std::shared_ptr<AppState>& state) {
    currentState() = state;
}
