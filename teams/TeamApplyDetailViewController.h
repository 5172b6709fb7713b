#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "teams/TeamApplyDetailModel.h"

// "战队邀请消息": one invitation in full, refused or accepted with the two buttons.
// Loads and builds its page anew each time it comes into view.
class TeamApplyDetailViewController : public ViewController {
public:
    std::string className() const override { return "TeamApplyDetailViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const Value& invitationId() const { return m_invitationId; }
    // Set before the push: the invitation's "invitationId" as the list got it.
    void setInvitationId(const Value& invitationId) { m_invitationId = invitationId; }

    void fetchTeamApplyInfo();
    void configUI();
    void refuseToApply();
    void acceptToApply();

    const TeamApplyDetailModelPtr& model() const { return m_model; }
    // The page's views and the team's member strip (none before a load).

private:
    friend class TeamApplyDetailViewControllerTestApi;

    void addMemberBox(double width);
    void addTeamBox(double width);
    void handle(const std::string& op);

    Value m_invitationId;
    TeamApplyDetailModelPtr m_model;
    ViewPtr m_page;
    std::shared_ptr<ScrollView> m_strip;
};
