/*
 * Declares, once per process, the answer keys that fill a member record, and builds records from
 * dictionaries through the shared club record filler.
 */
#include "clubs/ClubMemberSubModel.h"

#include "clubs/ClubRecord.h"

void ClubMemberSubModel::registerKeys() {
    // The function-local static runs the declaration only on the first call.
    static const bool registered = [] {
        KeyValueFilling::declareFields<ClubMemberSubModel>(
            "ClubMemberSubModel", {
                                      {"memberId", &ClubMemberSubModel::memberId},
                                      {"memberAvatar", &ClubMemberSubModel::memberAvatar},
                                  });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<ClubMemberSubModel> ClubMemberSubModel::fromDictionary(const Value& dictionary) {
    return filledClubRecord<ClubMemberSubModel>(dictionary);
}
