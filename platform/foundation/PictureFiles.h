#pragma once

#include <string>
#include <vector>

// The pictures of a folder: its PNG and JPEG files (by extension, any case), as
// paths sorted by name; none when it is no folder.
namespace PictureFiles {

// The files of the folder whose extension is a picture's or one of alsoExtensions
// (lower case, with the dot, e.g. ".mp4"), as paths sorted by name.
std::vector<std::string> inFolder(const std::string& folder,
                                  const std::vector<std::string>& alsoExtensions = {});

// A path's extension in lower case, with its dot ("" when it has none).
std::string lowerExtension(const std::string& path);

}  // namespace PictureFiles
