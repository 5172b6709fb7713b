#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// Renames a team. "提交" sends the name; once the service took it the opener's
// callback gets the new name and the editor closes; a refusal shows its "msg" and
// the editor stays.
class UpdateTeamNameViewController : public ViewController {
public:
    using NameBlock = std::function<void(const std::string& text)>;
    std::string className() const override { return "UpdateTeamNameViewController"; }
    void viewDidLoad() override;
    void touchesBegan() override;

    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }
    const std::string& teamName() const { return m_teamName; }
    void setTeamName(const std::string& teamName) { m_teamName = teamName; }
    const NameBlock& sloganBlock() const { return m_sloganBlock; }
    void setSloganBlock(const NameBlock& sloganBlock) { m_sloganBlock = sloganBlock; }

    void commitBtn();

private:
    friend class UpdateTeamNameViewControllerTestApi;

    void commitTeam(const std::string& name);

    Value m_teamId;
    std::string m_teamName;
    NameBlock m_sloganBlock;
    TextFieldPtr m_nameField;
};
