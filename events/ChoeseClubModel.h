#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One arena of an event: where its matches are played, at a club. Values stay as
// the answer gives them ("arenaId" may be a number).
class ChoeseClubModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "ChoeseClubModel";
    std::string className() const override { return kClassName; }
    static void registerKeys();
    static std::shared_ptr<ChoeseClubModel> fromDictionary(const Value& dictionary);

    Value name;
    Value avatarUrl;
    Value clubId;
    Value clubName;
    Value clubAddress;
    Value clubLon;
    Value clubLat;
    Value cTeams;
    Value arenaId;
};
using ChoeseClubModelPtr = std::shared_ptr<ChoeseClubModel>;
