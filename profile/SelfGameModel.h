#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One game account of a member's profile, filled by key from an "accounts" entry.
class SelfGameModel : public KeyValueFillable {
public:
    std::string className() const override { return "SelfGameModel"; }

    static std::shared_ptr<SelfGameModel> fromDictionary(const Value& dictionary);
    // Makes the keys known to KeyValueFilling (idempotent).
    static void registerKeys();

    Value accountName;
    Value gameName;
    Value gameServerName;
    Value gameThumbnailUrl;
};
using SelfGameModelPtr = std::shared_ptr<SelfGameModel>;
