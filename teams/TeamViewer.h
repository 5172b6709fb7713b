#pragma once

#include "platform/foundation/Value.h"

// How the signed-in member stands to a team, from its "members" answer.
enum class TeamViewer { Visitor, Member, Captain };

// A member or the captain only while signed in ("isON" "ON") with a member id
// that equals, as a whole number, the "memberId" of an entry; the entry's
// "isCaptain" "1" (text or number) makes the captain. Ids that are not whole
// numbers match no one.
TeamViewer classifyTeamViewer(const Value& members);
