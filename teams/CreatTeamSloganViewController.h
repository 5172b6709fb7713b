#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "teams/TeamCreationGesture.h"

// The last step of a new team: its slogan, invited friends and club, each set by
// a screen of its own. "完成" keeps the team; the back button abandons it and
// destroys it on the service.
class CreatTeamSloganViewController : public ViewController {
public:
    static constexpr double kHeaderHeight = 116;
    static constexpr const char* kPlaceholderSlogan = "Tamsi电竞联盟,我想我能我精彩!";

    std::string className() const override { return "CreatTeamSloganViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    const std::string& teamId() const { return m_teamId; }
    void setTeamId(const std::string& teamId) { m_teamId = teamId; }

    void changeSlogonTitle();
    void changeMember();
    void changeClub();
    void JumpToNext();
    void backAction();

    // The friends of the last invitation, each {"memberId", "nickname", "avatarUrl"}.
    const Value& memberList() const { return m_memberList; }

private:
    friend class CreatTeamSloganViewControllerTestApi;

    ViewPtr addRow(double y, double height, const std::string& icon, const std::string& title,
                   void (CreatTeamSloganViewController::*edit)());
    // The avatars of the invited friends, in place of the strip before.
    void creatHeader();
    // The club row's content, from the attached club.
    void showClub();
    // Asks the service to destroy the abandoned team; its "msg" is shown.
    void destroyTeam();

    std::string m_teamId;
    Value m_memberList = Value::array();
    std::string m_clubAvatar;
    std::string m_clubName;
    LabelPtr m_sloganLabel;
    ViewPtr m_memberRow;
    ScrollViewPtr m_avatarStrip;
    ViewPtr m_clubRow;
    ViewPtr m_clubContent;
    TeamCreationGesture m_gesture;
};
