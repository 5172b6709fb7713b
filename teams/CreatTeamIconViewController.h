/*
 * Declares the team-creation step that holds a team badge as bytes and a typed team name, along
 * with a game id and name that callers set through the setters. Its button, label and text field
 * are kept as members, together with a PhotoChoice holder and a TeamCreationGesture. choeseCamera,
 * JumpToNext and commitTeam are the public actions, and showAnswer privately takes a Value answer.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "teams/TeamCreationGesture.h"

// A forward declaration is enough because the class only holds PhotoChoice through a shared_ptr.
class PhotoChoice;

// The second step of a new team: its badge from the camera or the library and its
// name. "下一步" creates the team and opens the slogan step.
class CreatTeamIconViewController : public ViewController {
public:
    static constexpr double kHeaderHeight = 116;
    static constexpr const char* kSlogan = "我想,我能,我精彩!";

    std::string className() const override { return "CreatTeamIconViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void touchesBegan() override;

    const std::string& gameId() const { return m_gameId; }
    void setGameId(const std::string& gameId) { m_gameId = gameId; }
    const std::string& gameName() const { return m_gameName; }
    void setGameName(const std::string& gameName) { m_gameName = gameName; }

    void choeseCamera();
    void JumpToNext();
    void commitTeam();

    const Bytes& badge() const { return m_badge; }

private:
    friend class CreatTeamIconViewControllerTestApi;

    void showAnswer(const Value& answer);

    std::string m_gameId;
    std::string m_gameName;
    Bytes m_badge;
    // The optional keeps a name that was never typed apart from one that was typed and then
    // cleared to an empty string.
    std::optional<std::string> m_typedName;
    ButtonPtr m_badgeButton;
    LabelPtr m_badgeLabel;
    TextFieldPtr m_nameField;
    std::shared_ptr<PhotoChoice> m_photoRoad;
    TeamCreationGesture m_gesture;
};
