#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One player of the player list, filled by key from one dictionary of the answer.
// Fields stay Values so that a key the answer lacks stays missing.
class PlayerModel : public KeyValueFillable {
public:
    std::string className() const override { return "PlayerModel"; }

    static std::shared_ptr<PlayerModel> fromDictionary(const Value& dictionary);
    // Makes the keys known to KeyValueFilling (idempotent).
    static void registerKeys();

    Value memberId;
    Value nickname;
    Value avatar;
    Value gender;
    Value age;
    Value points;
    Value fights;
    Value items;
    Value desc;
    Value lat;
    Value lon;
    Value activeDate;
    Value footprint;
};
using PlayerModelPtr = std::shared_ptr<PlayerModel>;
