#pragma once

#include <string>
#include <string_view>

// The application's home folder and bundle. "/Documents/x" of the app is
// <home>/Documents/x.
namespace Paths {

// $ZANTOR_HOME, else $HOME/.local/share/zantor, unless set.
std::string home();
// Creates it and its Documents/Library folders, owner-only; an empty dir goes back to
// the default.
void setHome(const std::string& dir);
std::string documents();  // <home>/Documents
std::string library();    // <home>/Library
std::string caches();     // <home>/Library/Caches
// "/Documents/info.plist" -> <home>/Documents/info.plist
std::string inHome(const std::string& relative);

bool exists(const std::string& path);
// Folders and files under the home folder are for its owner only.
constexpr unsigned kOwnerOnlyFolder = 0700;
constexpr unsigned kOwnerOnlyFile = 0600;

bool makeDirectories(const std::string& path, unsigned mode = kOwnerOnlyFolder);
bool removeFile(const std::string& path);
bool readFile(const std::string& path, std::string& out);
// Whether a write waits for the disk: records do; a cache that can fetch its files
// again does not.
enum class Durability { Synced, Unsynced };
// Writes a temporary file beside the path, flushes it to the disk, renames it over the
// path and flushes the folder: once true, the new contents survive a crash or power
// loss, and until then the old ones stay whole. Unsynced skips both flushes. False
// when any step failed.
[[nodiscard]] bool writeFileAtomically(const std::string& path, std::string_view contents,
                                       unsigned mode = kOwnerOnlyFile,
                                       Durability durability = Durability::Synced);
// Removes the temporary files that writes into the folder left when they were
// interrupted ("name.tmp.XXXXXX"). Only while nothing writes there.
void removeInterruptedWrites(const std::string& folder);

}  // namespace Paths

// The application bundle: resources/ of the source tree or of the install.
namespace Bundle {

std::string resourcesDir();
void setResourcesDir(const std::string& dir);
// Path of a bundle resource by name (and type), empty when there is none.
std::string pathForResource(const std::string& name, const std::string& type = "");
// "CFBundleVersion" of the bundle's Info.plist.
std::string version();
std::string infoValue(const std::string& key);

}  // namespace Bundle
