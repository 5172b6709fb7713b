#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// One team: badge, slogan, members, club, match cards and honours.
class TeamDetailsViewController : public ViewController {
public:
    std::string className() const override { return "TeamDetailsViewController"; }
    void viewDidLoad() override;

    // The team id as text or as the answer gave it; set before the push.
    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }

private:
    Value m_teamId;
};
