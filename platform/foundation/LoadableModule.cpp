/*
 * Finds a shared object by file name beside the running executable or in the build's module
 * folder, opens it with dlopen under a process-wide mutex and returns one named symbol. The handle
 * is never closed.
 */
#include "platform/foundation/LoadableModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace LoadableModule {

namespace {

std::mutex& loadMutex() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path executableFolder() {
    std::error_code error;
    // Linux's link to the running executable; on failure an empty path, which the loop skips.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace

void* entry(const std::string& fileName, const char* entryName, std::string& error) {
    std::lock_guard lock(loadMutex());
    void* module = nullptr;
    // The first folder holding the file wins; a file that exists but fails to open ends the search
    // with dlerror's reason rather than trying the next folder.
    for (const auto& folder : {executableFolder(), std::filesystem::path(ZANTOR_MODULE_DIR)}) {
        const auto path = folder / fileName;
        if (folder.empty() || !std::filesystem::exists(path))
            continue;
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* reason = dlerror();
            error = reason ? reason : "cannot load " + path.string();
            return nullptr;
        }
        break;
    }
    if (!module) {
        error = "no " + fileName + " beside the program";
        return nullptr;
    }
    void* found = dlsym(module, entryName);
    if (!found)
        error = fileName + " has no " + entryName;
    return found;
}

}  // namespace LoadableModule
