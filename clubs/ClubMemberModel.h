#pragma once

#include <memory>
#include <vector>

#include "clubs/ClubMemberSubModel.h"

// The members a club page's member row shows, in the answer's order.
class ClubMemberModel {
public:
    std::vector<ClubMemberSubModelPtr> arr;
};
using ClubMemberModelPtr = std::shared_ptr<ClubMemberModel>;
