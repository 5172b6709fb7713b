#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One friend of the friend list file.
class FriendModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "FriendModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value memberId;
    Value nickname;
    Value avatarUrl;
    Value easemobUsername;
};
using FriendModelPtr = std::shared_ptr<FriendModel>;
