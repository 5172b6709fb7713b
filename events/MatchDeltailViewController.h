#pragma once

#include <memory>
#include <string>
#include <vector>

#include "events/ArenaCardView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "teams/MatchDetailModel.h"

// "赛点详情": one arena of an event over the teams signed up there. A card, or its
// join button, opens the team.
class MatchDeltailViewController : public ViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
public:
    std::string className() const override { return "MatchDeltailViewController"; }
    void viewDidLoad() override;

    // The arena as the arena list's answer gave it.
    void setHeaderDic(const Value& headerDic) { m_headerDic = headerDic; }
    void setEventId(const std::string& eventId) { m_eventId = eventId; }
    void setArenaId(const std::string& arenaId) { m_arenaId = arenaId; }

    void creatUI();
    // The one load of the arena's teams; the flag plays no part.
    void loadDataWithisRemove(bool isRemove);
    void joinBtnDidTouched(const Button& button);

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForHeader(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class MatchDeltailViewControllerTestApi;

    void openTeam(std::size_t index);

    Value m_headerDic;
    std::string m_eventId;
    std::string m_arenaId;
    std::vector<MatchDetailModelPtr> m_teams;
    ArenaCardViewPtr m_header;
    TableViewPtr m_tableView;
};
