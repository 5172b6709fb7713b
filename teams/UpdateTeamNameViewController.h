#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// Renames a team; hands the new name to its opener.
class UpdateTeamNameViewController : public ViewController {
public:
    using NameBlock = std::function<void(const std::string& text)>;
    std::string className() const override { return "UpdateTeamNameViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("修改队名");
        view()->setBackgroundColor(Color::white());
    }

    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }
    const std::string& teamName() const { return m_teamName; }
    void setTeamName(const std::string& teamName) { m_teamName = teamName; }
    const NameBlock& sloganBlock() const { return m_sloganBlock; }
    void setSloganBlock(const NameBlock& sloganBlock) { m_sloganBlock = sloganBlock; }

private:
    Value m_teamId;
    std::string m_teamName;
    NameBlock m_sloganBlock;
};
