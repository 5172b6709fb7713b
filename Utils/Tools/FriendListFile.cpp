#include "Utils/Tools/FriendListFile.h"

#include "Utils/Tools/PrivatePlist.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

std::string FriendListFile::path() {
    return Paths::inHome("/Documents/friendInfo.plist");
}

bool FriendListFile::write(const Value& array) {
    if (!array.isArray()) {
        return false;
    }
    return PrivatePlist::write(path(), array);
}

Value FriendListFile::read() {
    Value list = PropertyList::read(path());
    if (!list.isArray()) {
        return Value();
    }
    return list;
}

bool FriendListFile::remove() {
    if (!Paths::exists(path())) {
        return true;
    }
    return Paths::removeFile(path());
}
