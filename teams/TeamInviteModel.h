#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One invitation of the list of those the member received; values as the answer gives them.
class TeamInviteModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "TeamInviteModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();
    // Empty when the value is no dictionary.
    static std::shared_ptr<TeamInviteModel> fromDictionary(const Value& dictionary);

    Value invitationId;
    Value teamName;
    Value avatarUrl;
    Value invitationMemberName;
    Value invitationMemberId;
    Value accept;
};
using TeamInviteModelPtr = std::shared_ptr<TeamInviteModel>;
