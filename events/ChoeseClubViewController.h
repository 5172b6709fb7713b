#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/ChoeseClubModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "选择赛点": the arenas of an event. Right above the team choice it signs the
// chosen team up at a tapped arena; on every other road a tap opens the arena's
// teams. The mode is read from the navigation stack at each tap.
class ChoeseClubViewController : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
public:
    std::string className() const override { return "ChoeseClubViewController"; }
    void viewDidLoad() override;

    void setEventId(const std::string& eventId) { m_eventId = eventId; }
    // The chosen team's id as its record holds it (text or number).
    void setTeamId(const Value& teamId) { m_teamId = teamId; }

    void creatUI();
    // The one load of the arenas; the flag plays no part.
    void loadDataWithisRemove(bool isRemove);
    // Signs the team up at the arena of the index (after the confirmation).
    void signUpAtArena(std::size_t index);

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForHeader(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class ChoeseClubViewControllerTestApi;

    // Team mode: the screen right below is the team choice.
    bool isTeamMode() const;
    void confirmArena(std::size_t index);
    void showSignUpAnswer(const Value& answer);
    void openArena(std::size_t index);

    std::string m_eventId;
    Value m_teamId;
    std::vector<ChoeseClubModelPtr> m_arenas;
    std::vector<Value> m_rawArenas;
    TableViewPtr m_tableView;
};
