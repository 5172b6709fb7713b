#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// A game of "/games", filled by key from one dictionary of its "data".
class TeamAddModel : public KeyValueFillable {
public:
    std::string className() const override { return "TeamAddModel"; }

    static std::shared_ptr<TeamAddModel> fromDictionary(const Value& dictionary);
    // Makes the keys known to KeyValueFilling (idempotent).
    static void registerKeys();

    Value gameName;
    Value gameThumbnailUrl;
    Value gameId;
};
using TeamAddModelPtr = std::shared_ptr<TeamAddModel>;
