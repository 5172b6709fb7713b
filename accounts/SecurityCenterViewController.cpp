/*
 * Shows one grouped section with two rows, password change and phone change, built from the
 * parallel m_titles and m_icons tables that viewDidLoad fills. The screen serves as its own table
 * data source and delegate. Tapping a row pushes the matching screen, or the sign-in screen when
 * no member is signed in, whichever row was tapped.
 */
#include "accounts/SecurityCenterViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "accounts/AccountForm.h"
#include "accounts/LoginViewController.h"
#include "accounts/UptatePassWordViewController.h"
#include "accounts/UptatePhoneViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "profile/MineView.h"

void SecurityCenterViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("安全中心");
    view()->setBackgroundColor(AccountForm::securityPage());
    m_titles = {{"修改密码", "修改手机号"}};
    m_icons = {{"my_password", "my_phone"}};
    drawTableView();
}

void SecurityCenterViewController::drawTableView() {
    const Size screen = Window::screenSize();
    m_tableView =
        make<TableView>(Rect{0, 0, screen.width, screen.height - 64}, TableViewStyle::Grouped);
    // The table is given shared pointers to this screen as data source and delegate, so the screen
    // must already be owned by a shared pointer when this runs.
    auto self = std::dynamic_pointer_cast<SecurityCenterViewController>(shared_from_this());
    m_tableView->dataSource = std::static_pointer_cast<TableViewDataSource>(self);
    m_tableView->delegate = std::static_pointer_cast<TableViewDelegate>(self);
    view()->addSubview(m_tableView);
}

int SecurityCenterViewController::numberOfSections(TableView&) {
    return static_cast<int>(m_titles.size());
}

int SecurityCenterViewController::numberOfRows(TableView&, int section) {
    // A section outside the title table reports no rows instead of indexing past it.
    if (section < 0 || section >= static_cast<int>(m_titles.size())) {
        return 0;
    }
    return static_cast<int>(m_titles[section].size());
}

TableViewCellPtr SecurityCenterViewController::cellForRow(TableView& table, const IndexPath& path) {
    // Both tables are indexed with the same path, so every inner vector of m_icons must be at
    // least as long as its m_titles row.
    return MineView::cellWithTableView(table, m_icons[path.section][path.row],
                                       m_titles[path.section][path.row], "");
}

void SecurityCenterViewController::didSelectRow(TableView& table, const IndexPath& path) {
    ViewControllerPtr next;
    if (!AccountRecord::isSignedIn()) {
        next = makeScreen<LoginViewController>();
    } else if (path.row == 0) {
        next = makeScreen<UptatePassWordViewController>();
    } else {
        next = makeScreen<UptatePhoneViewController>();
    }
    next->setHidesBottomBarWhenPushed(true);
    if (NavigationController* navigation = navigationController()) {
        navigation->pushViewController(next, true);
    }
    table.reloadData();
}
