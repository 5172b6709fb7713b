#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowedCards.h"
#include "teams/TeamViewer.h"

class PhotoChoice;

// One team: badge, slogan, members, club, match cards and honours on one page.
// The captain edits and disbands it, a member quits, a visitor applies.
class TeamDetailsViewController : public ViewController {
public:
    static constexpr int kApplySheetTag = 1000;
    static constexpr int kQuitSheetTag = 1001;
    static constexpr int kHonorTagBase = 100;
    static constexpr const char* kDefaultSlogan = "Tamsi电竞联盟,我想我能我精彩!";

    std::string className() const override { return "TeamDetailsViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The team id as text or as the answer gave it; set before the push.
    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }

    void loadData();
    // The page body from the kept answer and the club state.
    void creatUI();
    // The member avatar strip in the members row.
    void creatHeader();
    void addPDRefresh();
    void teamFightInfo();
    void createTeamHonor();
    void honorViewTouched(int tag);

    // Actions.
    void changeMember();
    void changeSlogonTitle();
    void changeClub();
    void choesePhoto();
    void actionSheetDidTouch();
    void actionSheetForQuitTeam();
    void actionSheetForApplyToInTeam();
    void renameTeam();
    void destroyTeam();
    void quitTeamWithBtn1();
    void followTaWithBtn1();
    void updatePhoto();

    // What the page was built from, and its parts (none before the load).
    const Value& team() const { return m_team; }
    TeamViewer viewer() const { return m_viewer; }
    const std::string& clubName() const { return m_clubName; }
    const std::string& clubImage() const { return m_clubImage; }

private:
    friend class TeamDetailsViewControllerTestApi;

    struct Row {
        ButtonPtr row;
        ButtonPtr small;
        LabelPtr smallLabel;
    };
    void push(const ViewControllerPtr& screen);
    Row addRow(const Rect& frame, const std::string& icon, const std::string& title,
               const std::string& smallText, bool arrow);
    void addClubContent(const ViewPtr& row);
    void addMoreButton(void (TeamDetailsViewController::*action)());
    void showSheet(std::vector<std::string> buttons, int tag, std::function<void(int)> handler);
    void setSlogan(const std::string& slogan);
    void setTeamName(const std::string& name);
    void badgePicked(const Bytes& jpeg);
    void postTeamRequest(const std::string& path, std::function<void(const Value&)> answered,
                         bool spinner);

    Value m_teamId;
    Value m_team;
    TeamViewer m_viewer = TeamViewer::Visitor;
    std::string m_clubName;
    std::string m_clubImage;
    Bytes m_imageData;
    std::shared_ptr<PhotoChoice> m_photoRoad;
    ImagePtr m_badgeBeforePick;
    ScrollViewPtr m_scrollView;
    ButtonPtr m_badgeButton;
    ButtonPtr m_sloganRow;
    LabelPtr m_sloganLabel;
    ButtonPtr m_membersRow;
    ScrollViewPtr m_memberStrip;
    WindowedCardsPtr m_memberAvatars;
    ButtonPtr m_clubRow;
    ViewPtr m_matchSection;
    WindowedCardsPtr m_matchCards;
    ViewPtr m_honorSection;
    WindowedCardsPtr m_honorCards;
    ButtonPtr m_moreButton;
};
