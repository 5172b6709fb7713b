#include "platform/host/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

namespace WindowModule {

namespace {

constexpr const char* kFileName = "zantor-window.so";
constexpr const char* kEntry = "zantorRunWindowHost";

std::string& overridePath() {
    static std::string path;
    return path;
}

std::string besideExecutable() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return kFileName;
    return (executable.parent_path() / kFileName).string();
}

}  // namespace

void setPath(const std::string& path) {
    overridePath() = path;
}

std::string path() {
    return overridePath().empty() ? besideExecutable() : overridePath();
}

int run(const WindowOptions& options) {
    const std::string file = path();
    // Kept loaded for the rest of the process: SDL's drivers outlive a window.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::cerr << "cannot load the window module: " << dlerror() << "\n";
        return 1;
    }
    using Entry = int (*)(const WindowOptions*);
    const auto entry = reinterpret_cast<Entry>(dlsym(module, kEntry));
    if (!entry) {
        std::cerr << "the window module " << file << " has no " << kEntry << "\n";
        return 1;
    }
    return entry(&options);
}

}  // namespace WindowModule
