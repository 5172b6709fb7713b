/*
 * Finds members by nickname. The search key creates the result table on first use, shows the
 * spinner and posts the text; the answer replaces the row list, which the data source and delegate
 * read by row. Selecting a result that has a memberId pushes that member's detail.
 */
#include "social/AddPersonViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/NameSearchBar.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/PersonRowCell.h"
#include "social/PlayerDetailViewController.h"

void AddPersonViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("添加好友");
    view()->setBackgroundColor(Color::white());
    m_searchBar = NameSearchBar::create(Window::screenSize().width);
    m_searchBar->delegate = weakAs<AddPersonViewController>();
    view()->addSubview(m_searchBar);
}

void AddPersonViewController::touchesBegan() {
    view()->endEditing(true);
}

void AddPersonViewController::searchBarSearchButtonClicked(const std::string& text) {
    // An empty text still ends editing below, but sends nothing and keeps any earlier table and
    // results.
    if (!text.empty()) {
        createTableView();
        OVUtils::showHudWith(view());
        loadDataWithText(text);
    }
    view()->endEditing(true);
}

void AddPersonViewController::searchBarSearchButtonClicked(SearchBar& bar) {
    searchBarSearchButtonClicked(bar.text());
}

void AddPersonViewController::createTableView() {
    // The table is built only on the first search; later searches reuse it with the same data
    // source and delegate links.
    if (m_tableView)
        return;
    const Size screen = Window::screenSize();
    // The table starts at y 44, below the search bar's row.
    m_tableView = make<TableView>(Rect{0, 44, screen.width, screen.height - 108});
    m_tableView->dataSource = as<AddPersonViewController>();
    m_tableView->delegate = as<AddPersonViewController>();
    m_tableView->setRowHeight(PersonRowCell::kHeight);
    m_tableView->setTableFooterView(View::create());
    view()->addSubview(m_tableView);
}

void AddPersonViewController::loadDataWithText(const std::string& text) {
    auto self = weakAs<AddPersonViewController>();
    // Both callbacks are bound to a weak reference to the screen. On failure, only the spinner is
    // dropped, and the previous rows stay.
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/friends/search"), AccountRecord::memberParameters({{"nickname", text}}),
        {},
        whileAlive(self,
                   [](AddPersonViewController& screen, const Bytes& bytes) {
                       // Only a bare list is an answer here; an envelope finds nobody.
                       screen.m_people = listRows(ResponseEnvelope::parse(bytes),
                                                  [](const Value& person) { return person; });
                       screen.m_tableView->reloadData();
                       OVUtils::hideHudWith(screen.view());
                   }),
        whileAlive(self, [](AddPersonViewController& screen,
                            const HttpError&) { OVUtils::hideHudWith(screen.view()); }),
        this);
}

int AddPersonViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_people.size());
}

double AddPersonViewController::heightForRow(TableView&, const IndexPath&) {
    return PersonRowCell::kHeight;
}

TableViewCellPtr AddPersonViewController::cellForRow(TableView&, const IndexPath& path) {
    auto cell = std::make_shared<PersonRowCell>();
    // A row with no entry gets an empty cell instead of reading past the list.
    if (const Value* person = rowAt(m_people, path.row))
        cell->setPerson((*person)["avatar"].text(), (*person)["nickname"].text());
    return cell;
}

void AddPersonViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    const Value* person = rowAt(m_people, path.row);
    auto* navigation = navigationController();
    if (!person || !navigation)
        return;
    // A result without memberId cannot open a detail, so the tap only deselects the row.
    const Value memberId = (*person)["memberId"];
    if (memberId.isNone())
        return;
    auto detail = std::make_shared<PlayerDetailViewController>();
    detail->setMember(memberId.text());
    navigation->pushViewController(detail, true);
}
