#pragma once

#include <memory>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One member of a club page's member row.
class ClubMemberSubModel : public KeyValueFillable {
public:
    std::string className() const override { return "ClubMemberSubModel"; }
    // A record filled by key from the dictionary (undeclared keys ignored).
    static std::shared_ptr<ClubMemberSubModel> fromDictionary(const Value& dictionary);
    static void registerKeys();

    Value memberId;
    Value memberAvatar;
};
using ClubMemberSubModelPtr = std::shared_ptr<ClubMemberSubModel>;
