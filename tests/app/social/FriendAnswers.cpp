/*
 * Builds sample friend entries for the faked service, with ids given both as numbers and as text.
 */
#include "tests/app/social/FriendAnswers.h"

Value buddy(const Value& id, const Value& nickname) {
    return Value::dictionary(
        {{"memberId", id}, {"nickname", nickname}, {"avatarUrl", ""}, {"easemobUsername", "e"}});
}

Value friends() {
    return Value::array({buddy(1002, "南风"), buddy("1003", "老猫")});
}
