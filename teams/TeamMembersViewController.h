#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// The members of one team.
class TeamMembersViewController : public ViewController {
public:
    std::string className() const override { return "TeamMembersViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("战队队员");
        view()->setBackgroundColor(Color::white());
    }

    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }

private:
    Value m_teamId;
};
