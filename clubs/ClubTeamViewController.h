#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "teams/TeamModel.h"

// The club's teams, for the club id set before the push; a row opens its team.
class ClubTeamViewController : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate {
public:
  static constexpr const char *kPlaceholderImage = "icon_club";

  std::string className() const override { return "ClubTeamViewController"; }
  void viewDidLoad() override;
  void creatUI();
  // Loads the club's teams; the flag is not used (the list loads once).
  void loadDataWithisRemove(bool isRemove);

  const Value &clubId() const { return m_clubId; }
  void setClubId(const Value &clubId) { m_clubId = clubId; }

  int numberOfRows(TableView &table, int section) override;
  TableViewCellPtr cellForRow(TableView &table, const IndexPath &path) override;
  void didSelectRow(TableView &table, const IndexPath &path) override;

  const std::vector<TeamModelPtr> &teams() const { return m_teams; }

private:
  friend class ClubTeamViewControllerTestApi;

  void showTeams(const Value &answer);
  void showPlaceholder();
  void removePlaceholder();

  Value m_clubId;
  std::vector<TeamModelPtr> m_teams;
  std::shared_ptr<TableView> m_tableView;
  ImageViewPtr m_placeholder;
};
