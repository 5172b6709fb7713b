#pragma once

#include <string>
#include <vector>

// The pictures of a folder: its PNG and JPEG files (by extension, any case), as
// paths sorted by name; none when it is no folder.
namespace PictureFiles {

std::vector<std::string> inFolder(const std::string& folder);

}  // namespace PictureFiles
