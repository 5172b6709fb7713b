/*
 * Fetches the promotion list for m_page once when the view loads, turns the answer's data into
 * PromoModel objects and only then builds the table. Each row is a PopularizeTableViewCell of
 * fixed height, and a tap opens the promotion's slug in a WebViewController pushed onto the
 * navigation stack.
 */
#include "social/PopularizeViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/ScreenRequest.h"
#include "Utils/Tools/WebViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "social/PopularizeTableViewCell.h"

void PopularizeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    PromoModel::registerKeys();
    setTitle("推广消息");
    view()->setBackgroundColor(Color::white());
    m_promoArray.clear();
    fetchPopularizeInfo();
}

void PopularizeViewController::fetchPopularizeInfo() {
    ScreenRequest::get<PopularizeViewController>(
        *this, "/promos", AccountRecord::memberParameters({{"page", m_page}}),
        [](PopularizeViewController& self, const Value& answer) {
            // The answer replaces the array outright, and the table is built only here, after the
            // models exist.
            self.m_promoArray =
                AssignToObject::customModelsOf<PromoModel>(PromoModel::kClassName, answer["data"]);
            self.createTableView();
        });
}

void PopularizeViewController::createTableView() {
    const Size screen = Window::screenSize();
    m_tableView = std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->delegate = as<PopularizeViewController>();
    m_tableView->dataSource = as<PopularizeViewController>();
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    view()->addSubview(m_tableView);
}

// Returns a pointer into m_promoArray, or null for a row out of range; the pointer is valid only
// until the array is next replaced.
const PromoModelPtr* PopularizeViewController::promoAt(int row) const {
    if (row < 0 || row >= static_cast<int>(m_promoArray.size()))
        return nullptr;
    return &m_promoArray[static_cast<std::size_t>(row)];
}

int PopularizeViewController::numberOfSections(TableView&) {
    return 1;
}

int PopularizeViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_promoArray.size());
}

double PopularizeViewController::heightForRow(TableView&, const IndexPath&) {
    // 360 leaves 5 points below the card's frame, which ends at 355.
    return 360;
}

double PopularizeViewController::heightForHeader(TableView&, int) {
    return 0.03;
}

double PopularizeViewController::heightForFooter(TableView&, int) {
    // The 10-point footer is the only gap between sections.
    return 10;
}

TableViewCellPtr PopularizeViewController::cellForRow(TableView& table, const IndexPath& path) {
    // Cards carry no reuse identifier, so none comes back and each row is a new card.
    auto cell =
        std::dynamic_pointer_cast<PopularizeTableViewCell>(table.dequeueReusableCell("cellId"));
    if (!cell)
        cell = std::make_shared<PopularizeTableViewCell>();
    cell->setSelectionStyleNone(true);
    if (const PromoModelPtr* promo = promoAt(path.row))
        cell->setModel(*promo);
    return cell;
}

void PopularizeViewController::didSelectRow(TableView&, const IndexPath& path) {
    const PromoModelPtr* promo = promoAt(path.row);
    auto* navigation = navigationController();
    // A row out of range or a screen outside a navigation stack does nothing.
    if (!promo || !navigation)
        return;
    auto page = std::make_shared<WebViewController>();
    page->setUrl((*promo)->promoSlug.text());
    navigation->pushViewController(page, true);
}
