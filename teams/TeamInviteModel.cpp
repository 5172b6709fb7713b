/*
 * Maps six answer keys onto the invitation's fields and builds one invitation from an answer
 * dictionary.
 */
#include "teams/TeamInviteModel.h"

void TeamInviteModel::registerKeys() {
    // A function-local static runs the declaration once per program, however often fromDictionary
    // calls this.
    static const bool registered = [] {
        KeyValueFilling::declareFields<TeamInviteModel>(
            kClassName, {
                            {"invitationId", &TeamInviteModel::invitationId},
                            {"teamName", &TeamInviteModel::teamName},
                            {"avatarUrl", &TeamInviteModel::avatarUrl},
                            {"invitationMemberName", &TeamInviteModel::invitationMemberName},
                            {"invitationMemberId", &TeamInviteModel::invitationMemberId},
                            {"accept", &TeamInviteModel::accept},
                        });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<TeamInviteModel> TeamInviteModel::fromDictionary(const Value& dictionary) {
    // Registration must come before fill so that the keys are known.
    registerKeys();
    auto model = std::make_shared<TeamInviteModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
