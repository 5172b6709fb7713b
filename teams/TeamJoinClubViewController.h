#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// Attaches a team to a club; hands the chosen club to its opener.
class TeamJoinClubViewController : public ViewController {
public:
    using ClubBlock = std::function<void(const std::string& imageUrl, const std::string& name)>;
    std::string className() const override { return "TeamJoinClubViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("加入俱乐部");
        view()->setBackgroundColor(Color::white());
    }

    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }
    const ClubBlock& clubBlock() const { return m_clubBlock; }
    void setClubBlock(const ClubBlock& clubBlock) { m_clubBlock = clubBlock; }

private:
    Value m_teamId;
    ClubBlock m_clubBlock;
};
