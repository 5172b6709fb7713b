#pragma once

#include <memory>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// A whole club page record.
class ClubDetailModel : public KeyValueFillable {
public:
    std::string className() const override { return "ClubDetailModel"; }
    // A record filled by key from the dictionary (undeclared keys ignored).
    static std::shared_ptr<ClubDetailModel> fromDictionary(const Value& dictionary);
    static void registerKeys();

    Value approved;
    Value participations;
    Value avatar;
    Value name;
    Value level;
    Value fights;
    Value address;
    Value content;
    Value imgs;
    Value members;
    Value teams;
};
using ClubDetailModelPtr = std::shared_ptr<ClubDetailModel>;
