/*
 * Writes a value as an XML property list and leaves the file at mode 0600 and its parent folder at
 * 0700. prepareFolder first creates the folder or changes its mode, and a missing value is refused
 * before that step. The platform writer then stores the value, and chmod sets the file mode
 * afterwards.
 */
#include "Utils/Tools/PrivatePlist.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

namespace {

constexpr unsigned kOwnerOnlyFolder = 0700;
constexpr unsigned kOwnerOnlyFile = 0600;

bool prepareFolder(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent folder, so the current folder keeps its mode.
    if (folder.empty()) {
        return true;
    }
    if (!Paths::exists(folder) && !Paths::makeDirectories(folder, kOwnerOnlyFolder)) {
        return false;
    }
    return ::chmod(folder.c_str(), kOwnerOnlyFolder) == 0;
}

}  // namespace

bool PrivatePlist::write(const std::string& path, const Value& value) {
    if (value.isMissing() || !prepareFolder(path)) {
        return false;
    }
    if (!PropertyList::write(path, PropertyList::storable(value), PropertyList::Format::Xml,
                             kOwnerOnlyFile)) {
        return false;
    }
    // The platform writer may honour the umask; pin the mode either way.
    return ::chmod(path.c_str(), kOwnerOnlyFile) == 0;
}
