#pragma once

#include <memory>
#include <string>
#include <vector>

#include "events/EventsDetailModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/ShareSheet.h"

// One event's page: picture, state, start date, the signed-up teams and the rows
// of its arenas, awards, description and films. The bottom bar shares the event
// and leads a signed-in, verified member to a personal or a team sign-up.
class EventDetailViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public ShareSheetDelegate {
public:
    static constexpr int kAvatarTagBase = 100;
    static constexpr int kAvatarColumns = 7;
    static constexpr int kAvatarRows = 2;
    static constexpr double kAvatarSide = 40;

    std::string className() const override { return "EventDetailViewController"; }
    void viewDidLoad() override;

    // The event id as the pusher holds it (text or number); read as its "%@" text.
    void setEventId(const Value& eventId) { m_eventId = eventId; }

    void configUI();
    // The detail load; the flag plays no part.
    void loadDataWithisRemove(bool isRemove);
    void updateUIWithBackData(const Value& backData);
    void jumpToTeam(int index);
    void joinEvent();
    void shareEvent();

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForFooter(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

    void onShareButton(int index) override;
    void onShareCancel() override {}

private:
    friend class EventDetailViewControllerTestApi;

    void showDetail(const Value& data);
    void addAvatarGrid(const Value& teams);
    void openArenas();
    void openTeamChoice();
    void showSignUpSheet();
    void showVerificationAlert();
    void push(const ViewControllerPtr& screen, bool hidesBottomBar = false);
    std::string eventIdText() const { return m_eventId.text(); }

    Value m_eventId;
    Value m_backData;
    bool m_loaded = false;
    std::string m_timeStr;
    std::vector<std::vector<EventsDetailModelPtr>> m_dataArr;
    TableViewPtr m_tableView;
    ImageViewPtr m_headerImage;
    LabelPtr m_titleLabel;
    ImageViewPtr m_stateBadge;
    ViewPtr m_footer;
    ButtonPtr m_joinButton;
    ButtonPtr m_shareButton;
};
