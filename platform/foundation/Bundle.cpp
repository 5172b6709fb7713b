/*
 * Finds the app's resource folder and looks files up in it. The folder is chosen lazily, once,
 * under a mutex: an environment override, a compile-time source folder if that exists, or a path
 * beside the executable; setResourcesDir replaces it. pathForResource builds candidate file names
 * and adds an "@2x" variant for PNGs. It then probes a fixed list of subfolders and returns the
 * first regular file. infoValue reads Info.plist from the same folder on each call.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

namespace Bundle {

namespace {

std::mutex g_mutex;
std::string g_resources;

std::string executableDir() {
    std::array<char, 4096> buffer{};
    // readlink writes no terminating NUL, so one byte is kept spare and n sets the string's
    // length; a failure or an empty result falls back to ".".
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return ".";
    }
    const std::string exe(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    // "/opt/app/bin/run" gives "/opt/app/bin"; a path with no slash gives ".".
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

std::string defaultResourcesDir() {
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* dir = std::getenv("ZANTOR_RESOURCES"); dir != nullptr && *dir != '\0') {
        return dir;
    }
#ifdef ZANTOR_SOURCE_RESOURCES
    if (Paths::exists(ZANTOR_SOURCE_RESOURCES)) {
        return ZANTOR_SOURCE_RESOURCES;
    }
#endif
    return executableDir() + "/../share/zantor/resources";
}

bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool hasExtension(const std::string& name) {
    const auto slash = name.rfind('/');
    const auto dot = name.rfind('.');
    // A leading dot does not count: "icon.png" has an extension, but ".hidden" and "a/.x" do not,
    // and "a.b/c" does not because its dot comes before the slash.
    return dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
}

// File names to try, in order, for a resource asked by name and type.
std::vector<std::string> candidateNames(const std::string& name, const std::string& type) {
    // An explicit type is appended even when the name already ends in one, so ("a.png", "png")
    // looks for "a.png.png".
    if (!type.empty()) {
        return {name + "." + type};
    }
    if (hasExtension(name)) {
        return {name};
    }
    // With neither a type nor an extension, PNG is tried before plist.
    return {name + ".png", name + ".plist"};
}

// The screen is drawn at 2x, so an image may exist only in its "@2x" form.
std::string retinaName(const std::string& file) {
    const std::string suffix = ".png";
    // Only names ending in ".png" with a non-empty stem get a variant; "" tells the caller to skip
    // it.
    if (file.size() <= suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return "";
    }
    const std::string stem = file.substr(0, file.size() - suffix.size());
    if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) {
        return "";
    }
    return stem + "@2x" + suffix;
}

}  // namespace

std::string resourcesDir() {
    std::lock_guard lock(g_mutex);
    // An empty value means unset, so setResourcesDir("") makes the next call compute the default
    // again.
    if (g_resources.empty()) {
        g_resources = defaultResourcesDir();
    }
    return g_resources;
}

void setResourcesDir(const std::string& dir) {
    std::lock_guard lock(g_mutex);
    g_resources = dir;
}

std::string pathForResource(const std::string& name, const std::string& type) {
    // Names containing ".." are refused, so no candidate path can climb out of the resource
    // folder.
    if (name.empty() || name.find("..") != std::string::npos) {
        return "";
    }
    const std::string root = resourcesDir();
    static const std::array<const char*, 4> kFolders = {"", "/images", "/guide", "/html"};
    for (const auto& file : candidateNames(name, type)) {
        for (const std::string& variant : {file, retinaName(file)}) {
            if (variant.empty()) {
                continue;
            }
            for (const char* folder : kFolders) {
                const std::string path = root + folder + "/" + variant;
                if (isFile(path)) {
                    return path;
                }
            }
        }
    }
    // Empty when no candidate exists as a regular file; a directory with a matching name is passed
    // over.
    return "";
}

std::string infoValue(const std::string& key) {
    // The plist is read afresh on every call, so a new resource folder takes effect at once.
    const Value info = PropertyList::read(resourcesDir() + "/Info.plist");
    const Value value = info[key];
    return value.text();
}

std::string version() {
    return infoValue("CFBundleVersion");
}

}  // namespace Bundle
