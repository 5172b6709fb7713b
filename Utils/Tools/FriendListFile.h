#pragma once

#include <string>

#include "platform/foundation/Value.h"

// The member's friends as the service last listed them: the property-list array
// "/Documents/friendInfo.plist" under the home folder.
class FriendListFile {
public:
    static std::string path();
    // Writes the array whole, what a property list cannot hold stored as the empty
    // text at any depth; anything but an array keeps the old file and gives false.
    [[nodiscard]] static bool write(const Value& array);
    // The array, or missing when there is no file or it holds no array.
    static Value read();
    static bool remove();
};
