#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One team of a ranking list, filled by key from one dictionary of an answer.
// The id stays as the answer gives it, so that ids beyond single precision still
// name their own team; win rate and points are read as numbers.
class TeamModel : public KeyValueFillable {
public:
    std::string className() const override { return "TeamModel"; }

    static std::shared_ptr<TeamModel> fromDictionary(const Value& dictionary);
    // Makes the keys known to KeyValueFilling (idempotent).
    static void registerKeys();

    // The id's "%@" text, as the detail screen is handed it; empty for none.
    std::string teamIdText() const { return teamId.text(); }
    // A fraction; text that holds a number counts as that number, anything else 0.
    float winRateValue() const { return winRate.floatValue(); }
    float pointsValue() const { return points.floatValue(); }

    Value teamId;
    Value name;
    Value avatarUrl;
    Value item;
    Value winRate;
    Value points;
    Value captainAvatarUrl;
    Value gameThumbnailUrl;
    Value captainNickname;
    Value cMembers;
    Value memberAvatars;
    Value slogan;
};
using TeamModelPtr = std::shared_ptr<TeamModel>;
