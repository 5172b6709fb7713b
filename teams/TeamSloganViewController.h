#pragma once

#include <functional>
#include <string>

#include "platform/ui/ViewController.h"

// Sets a team's slogan; hands the new slogan to its opener.
class TeamSloganViewController : public ViewController {
public:
    using NameBlock = std::function<void(const std::string& text)>;
    std::string className() const override { return "TeamSloganViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("战队口号");
        view()->setBackgroundColor(Color::white());
    }

    const std::string& teamId() const { return m_teamId; }
    void setTeamId(const std::string& teamId) { m_teamId = teamId; }
    const NameBlock& sloganBlock() const { return m_sloganBlock; }
    void setSloganBlock(const NameBlock& sloganBlock) { m_sloganBlock = sloganBlock; }

private:
    std::string m_teamId;
    NameBlock m_sloganBlock;
};
