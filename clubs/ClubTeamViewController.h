#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// The club's teams, for the club id set before the push.
class ClubTeamViewController : public ViewController {
public:
    std::string className() const override { return "ClubTeamViewController"; }
    void viewDidLoad() override;

    const Value& clubId() const { return m_clubId; }
    void setClubId(const Value& clubId) { m_clubId = clubId; }

private:
    Value m_clubId;
};
