/*
 * Keeps the process's camera source in one mutex-guarded slot: an optional path, or the denied
 * marker. set and reset, including reset through ResetRegistry's ClientsAndState stage, write the
 * slot, and each query reads it.
 */
#include "platform/foundation/CameraSource.h"

#include <filesystem>
#include <mutex>

#include "platform/foundation/PictureFiles.h"
#include "platform/foundation/ResetRegistry.h"

namespace CameraSource {

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::string> source;
};

State& state() {
    static State shared;
    return shared;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] { reset(); }};

}  // namespace

void set(const std::optional<std::string>& value) {
    std::lock_guard lock(state().mutex);
    state().source = value;
}

std::optional<std::string> source() {
    std::lock_guard lock(state().mutex);
    return state().source;
}

bool hasCamera() {
    return source().has_value();
}

bool isAccessDenied() {
    return source() == std::optional<std::string>(kDenied);
}

std::vector<std::string> framePaths() {
    const auto current = source();
    if (!current || *current == kDenied)
        return {};
    std::error_code error;
    if (!std::filesystem::is_directory(*current, error))
        return {*current};
    return PictureFiles::inFolder(*current);
}

void reset() {
    set(std::nullopt);
}

}  // namespace CameraSource
