/*
 * Runs the player tab list. A request for one page in the chosen order carries the member's stored
 * position, or a fallback for distance order. Each answer is checked against its load token by
 * OrderedTabList, merged into m_dataArr and filtered of the member himself. Button taps, pull
 * refresh and first load all go through loadDataWithisRemove.
 */
#include "social/PlayerViewController.h"

#include <algorithm>
#include <array>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/PlayerCell.h"
#include "social/PlayerDetailViewController.h"

namespace {

// kTitles and kOrders are parallel: the button at index i sorts by kOrders[i], so both must keep
// the same order and length.
constexpr std::array<const char*, 3> kTitles{"附近", "达人", "菜鸟"};
constexpr std::array<const char*, 3> kOrders{"distance", "points", "createDate"};
// Under the navigation bar, above the tab bar and the buttons.
constexpr double kTableSpace = 64 + 44 + OrderButtonBar::kHeight;

// True for a missing value or an empty string; any other value, even zero, counts as present.
bool isEmptyOrMissing(const Value& value) {
    return value.isNone() || (value.isString() && value.string().empty());
}

}  // namespace

void PlayerViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Keys are registered before the first answer could be turned into models.
    PlayerModel::registerKeys();
    view()->setBackgroundColor(Color::rgb(248, 248, 248));
    setTitle("玩家");
    configUI();
    m_dataArr.clear();
    m_order = kOrders[0];
    loadDataWithisRemove(false);
}

void PlayerViewController::configUI() {
    const Size screen = Window::screenSize();
    m_list.build(*this, kTitles,
                 Rect{0, OrderButtonBar::kHeight, screen.width, screen.height - kTableSpace},
                 PlayerCell::kHeight, &PlayerViewController::choose);
}

void PlayerViewController::clickBtn1() {
    choose(0);
}

void PlayerViewController::clickBtn2() {
    choose(1);
}

void PlayerViewController::clickBtn3() {
    choose(2);
}

void PlayerViewController::choose(int index) {
    // The rows are cleared and the table reloaded before the request, so the old order's players
    // vanish at once.
    m_dataArr.clear();
    m_list.table()->reloadData();
    m_list.bar().moveMarker(index);
    // index must be 0 to 2; it is not range-checked against kOrders.
    m_order = kOrders[static_cast<std::size_t>(index)];
    // From page 1; the rows are empty already, so replacing is appending.
    loadDataWithisRemove(true);
}

void PlayerViewController::onPullRefresh(PullRefreshView& view) {
    // A header pull replaces the rows from the first page; a footer pull appends the next page.
    loadDataWithisRemove(view.isHeader());
}

void PlayerViewController::loadDataWithisRemove(bool isRemove) {
    m_list.removePlaceholder();
    // The load token captured below ties each answer to this request, so finishLoad can tell it
    // apart from a newer one.
    const PagedListLoad::Load load = m_list.beginLoad(isRemove);

    Value lat = AccountRecord::text("lat");
    Value lon = AccountRecord::text("lon");
    // Only a missing or empty stored lon triggers the fallback, and only for distance order. The
    // fallback is also saved through OVUtils::setObject, so later loads find a position.
    if (isEmptyOrMissing(AccountRecord::value("lon")) && m_order == kOrders[0]) {
        lat = kFallbackLat;
        lon = kFallbackLon;
        OVUtils::setObject(lat, "lat");
        OVUtils::setObject(lon, "lon");
    }
    const Value parameters = Value::dictionary(
        {{"page", std::to_string(load.page)}, {"lon", lon}, {"lat", lat}, {"order", m_order}});
    auto weak = weakAs<PlayerViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/members"), parameters,
        whileAlive(weak,
                   [load](PlayerViewController& self, const Value& answer) {
                       // When finishLoad rejects the token, the answer is dropped and the rows
                       // stay as they are.
                       if (!self.m_list.finishLoad(load, true))
                           return;
                       self.showPlayers(answer, load);
                   }),
        whileAlive(weak, [load](PlayerViewController& self, const HttpError&) {
            // On failure the placeholder is shown and the table reloaded, but existing rows are
            // kept.
            if (!self.m_list.finishLoad(load, false))
                return;
            self.m_list.showPlaceholder("no_data");
            self.m_list.table()->reloadData();
        }));
}

void PlayerViewController::showPlayers(const Value& answer, const PagedListLoad::Load& load) {
    // The placeholder goes up first and comes down below only if rows remain after merging and
    // filtering.
    m_list.showPlaceholder("no_data");
    auto players = listRows(ResponseEnvelope::list(answer),
                            [](const Value& item) { return PlayerModel::fromDictionary(item); });
    PagedListLoad::merge(m_dataArr, std::move(players), load);
    // The member is never listed, whichever page brought him.
    const std::string me = AccountRecord::text("memberId");
    if (!me.empty()) {
        // Players without a memberId are kept; the others are compared by text against the stored
        // memberId.
        std::erase_if(m_dataArr, [&me](const PlayerModelPtr& player) {
            return !player->memberId.isNone() && player->memberId.description() == me;
        });
    }
    if (!m_dataArr.empty())
        m_list.removePlaceholder();
    m_list.table()->reloadData();
}

int PlayerViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_dataArr.size());
}

TableViewCellPtr PlayerViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = PlayerCell::cellWithTableView(table);
    // A row out of range gets an unfilled cell instead of indexing past m_dataArr.
    if (path.row >= 0 && path.row < static_cast<int>(m_dataArr.size()))
        cell->setModel(m_dataArr[static_cast<std::size_t>(path.row)]);
    return cell;
}

void PlayerViewController::didSelectRow(TableView& table, const IndexPath& path) {
    // The row is deselected before the bounds check, so a stale tap still clears its highlight.
    table.deselectRow(path, true);
    if (path.row < 0 || path.row >= static_cast<int>(m_dataArr.size()))
        return;
    auto detail = std::make_shared<PlayerDetailViewController>();
    detail->setHidesBottomBarWhenPushed(true);
    detail->setMember(
        OVUtils::editTextWithString(m_dataArr[static_cast<std::size_t>(path.row)]->memberId));
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
