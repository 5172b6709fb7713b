#pragma once

#include <memory>
#include <string>

#include "clubs/MoreModel.h"

// A club a team can join: the club record of the lists and its top-500 mark and
// running promotion.
class JoinClubModel : public MoreModel {
public:
    std::string className() const override { return "JoinClubModel"; }

    static std::shared_ptr<JoinClubModel> fromDictionary(const Value& dictionary);
    // Makes the keys known to KeyValueFilling, MoreModel's as its base (idempotent).
    static void registerKeys();

    Value top500;
    Value promo;
};
using JoinClubModelPtr = std::shared_ptr<JoinClubModel>;
