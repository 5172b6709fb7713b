#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

class PhotoChoice;

// One page that creates a team, or edits one once a team id is set: badge, name,
// game and slogan, sent with the button at the bottom.
class CreatTeamViewController : public ViewController, public TextFieldDelegate {
public:
    static constexpr const char* kNamePlaceholder = "请输入战队名称,不超过十个字";
    static constexpr const char* kGamePlaceholder = "选择战队游戏";

    std::string className() const override { return "CreatTeamViewController"; }
    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }
    bool isEditing() const { return !m_teamId.isMissing() && !m_teamId.isNull(); }

    void viewDidLoad() override;
    void loadTeam();
    void choeseBadge();
    void gameFieldTouched();
    void commit();

    // The game field never takes the keyboard: a touch chooses the game instead.
    bool textFieldShouldBeginEditing(TextField& field) override;

    const std::string& requestPath() const { return m_path; }
    const std::string& gameId() const { return m_gameId; }
    const Bytes& badge() const { return m_badge; }

private:
    friend class CreatTeamViewControllerTestApi;

    void buildForm();
    void showTeam(const Value& answer);
    void showAnswer(const Value& answer);
    void popToRoot();

    Value m_teamId;
    std::string m_gameId;
    Bytes m_badge;
    std::string m_path = "/teams/store";
    ButtonPtr m_badgeButton;
    TextFieldPtr m_nameField;
    TextFieldPtr m_gameField;
    std::shared_ptr<TextView> m_sloganView;
    ButtonPtr m_commitButton;
    std::shared_ptr<PhotoChoice> m_photoRoad;
};
