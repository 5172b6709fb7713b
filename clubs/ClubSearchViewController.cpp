/*
 * Searches clubs by keyword and lists them as club rows. The search button calls loadDataWithText,
 * which empties the list, numbers the request and sends it. Only the newest request's answer
 * reaches showResults. showResults keeps each club's dictionary in m_results beside its row model
 * in m_dataArr, so a tapped row finds its club id at the same position.
 */
#include "clubs/ClubSearchViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/OVUtils.h"
#include "clubs/ClubDetailViewController.h"
#include "clubs/MoreCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kBarHeight = 30;
constexpr double kTableTop = 50;
constexpr double kNotFoundHeight = 40;

}  // namespace

void ClubSearchViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    const Size screen = Window::screenSize();

    m_searchBar = make<SearchBar>(Rect{0, 0, screen.width, kBarHeight});
    m_searchBar->sizeToFit();
    m_searchBar->setPlaceholder("查找俱乐部...");
    m_searchBar->setShowsSearchResultsButton(true);
    m_searchBar->setReturnKeyType(ReturnKeyType::Search);
    m_searchBar->delegate = weakAs<ClubSearchViewController>();
    view()->addSubview(m_searchBar);

    m_tableView =
        std::make_shared<TableView>(Rect{0, kTableTop, screen.width, screen.height - 100});
    m_tableView->setRowHeight(MoreCell::kHeight);
    m_tableView->setTableFooterView(View::create());
    m_tableView->dataSource = weakAs<ClubSearchViewController>();
    m_tableView->delegate = weakAs<ClubSearchViewController>();
    view()->addSubview(m_tableView);
}

void ClubSearchViewController::touchesBegan() {
    view()->endEditing(true);
}

void ClubSearchViewController::searchBarSearchButtonClicked(SearchBar& bar) {
    // The text is read before the bar is cleared, so the request carries what was typed. The
    // spinner shown afterwards is hidden only by the latest request's reply or error.
    loadDataWithText(bar.text());
    bar.setText("");
    bar.resignFirstResponder();
    OVUtils::showHudWith(view());
}

void ClubSearchViewController::searchBarCancelButtonClicked(SearchBar& bar) {
    bar.resignFirstResponder();
    bar.setText("");
}

void ClubSearchViewController::loadDataWithText(const std::string& keywords) {
    if (m_notFoundLabel) {
        m_notFoundLabel->removeFromSuperview();
        m_notFoundLabel.reset();
    }
    m_dataArr.clear();
    // No row of an earlier answer stays on screen, or under a tap, meanwhile.
    m_tableView->reloadData();

    // Only the latest search's answer is shown.
    const unsigned search = ++m_searchCount;
    auto weak = weakAs<ClubSearchViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/clubs/search"), Value::dictionary({{"keywords", keywords}}),
        whileAlive(weak,
                   [search](ClubSearchViewController& self, const Value& answer) {
                       // Each handler holds its own request number. A reply whose number no longer
                       // matches is dropped without touching the spinner, which the newer search
                       // still owns.
                       if (search != self.m_searchCount)
                           return;
                       OVUtils::hideHudWith(self.view());
                       self.showResults(answer);
                   }),
        whileAlive(weak, [search](ClubSearchViewController& self, const HttpError&) {
            // A failed latest search only hides the spinner: the list stays empty and no not-found
            // label appears.
            if (search == self.m_searchCount)
                OVUtils::hideHudWith(self.view());
        }));
}

void ClubSearchViewController::showResults(const Value& answer) {
    // The row-maker appends each club to m_results as it turns it into a model, so both lists grow
    // in step.
    m_results = Value::array();
    m_dataArr = listRows(answer, [this](const Value& club) {
        m_results.append(club);
        auto model = MoreModel::fromDictionary(club);
        // Search rows get empty distance text, so no distance shows on them.
        model->distance = Value("");
        return model;
    });
    if (m_dataArr.empty())
        showNotFound();
    m_tableView->reloadData();
}

void ClubSearchViewController::showNotFound() {
    // The label covers the top of the empty table with a white background. loadDataWithText
    // removes it before the next search.
    m_notFoundLabel = make<Label>(Rect{0, kTableTop, Window::screenSize().width, kNotFoundHeight});
    m_notFoundLabel->setText(kNotFoundText);
    m_notFoundLabel->setFont(Font::system(13));
    m_notFoundLabel->setTextColor(Color::lightGray());
    m_notFoundLabel->setBackgroundColor(Color::white());
    view()->addSubview(m_notFoundLabel);
}

int ClubSearchViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_dataArr.size());
}

TableViewCellPtr ClubSearchViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = MoreCell::cellWithTableViewCell(table);
    cell->setModel(m_dataArr.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void ClubSearchViewController::didSelectRow(TableView& table, const IndexPath& path) {
    const auto row = static_cast<std::size_t>(path.row);
    // The row is checked against m_dataArr, which matches m_results position for position, before
    // m_results is indexed.
    if (path.row < 0 || row >= m_dataArr.size())
        return;
    auto detail = makeScreen<ClubDetailViewController>();
    detail->setClubId(m_results[row]["clubId"].text());
    detail->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
    table.reloadData();
}
