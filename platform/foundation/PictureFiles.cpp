/*
 * Lists a folder's picture files, plus any extra extensions asked for, by comparing each regular
 * file's lower-cased extension. The result is sorted as plain strings.
 */
#include "platform/foundation/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace PictureFiles {

namespace {

bool isPictureExtension(const std::string& extension) {
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

std::string lowerExtension(const std::string& path) {
    // std::filesystem takes the part from the last dot of the file name, so "a.tar.GZ" gives ".gz"
    // and a name such as ".profile" gives "".
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::vector<std::string> inFolder(const std::string& folder,
                                  const std::vector<std::string>& alsoExtensions) {
    std::vector<std::string> paths;
    std::error_code error;
    // The error_code overloads make a missing or unreadable folder yield an empty list instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        const std::string extension = lowerExtension(entry.path().string());
        if (isPictureExtension(extension) ||
            std::find(alsoExtensions.begin(), alsoExtensions.end(), extension) !=
                alsoExtensions.end())
            paths.push_back(entry.path().string());
    }
    // Byte-wise order puts upper-case names first: "B.png" comes before "a.png".
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace PictureFiles
