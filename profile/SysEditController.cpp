/*
 * Shows the system settings as a grouped table of one-row sections built from two parallel arrays,
 * routes each tap by section, and puts a sign-out button near the bottom. Feedback opens the
 * sign-in screen for a signed-out member, while rating and about go through LoginGate::check.
 * Every screen opened from here is pushed with the bottom bar hidden.
 */
#include "profile/SysEditController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/SignOut.h"
#include "accounts/LoginViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/MineView.h"
#include "profile/ProfileColors.h"
#include "profile/SysAboutMeViewController.h"
#include "profile/SysProposeViewController.h"

namespace {

// Section numbers; they follow the order of m_titles and m_icons set in viewDidLoad.
enum Row { kFeedback = 0, kRate = 1, kAbout = 2 };

}  // namespace

void SysEditController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("系统设置");
    view()->setBackgroundColor(Color::rgb(248, 248, 248));
    // Titles and icons are read with the same section number, so both must keep the same length
    // and the order of Row.
    m_titles = {"意见反馈", "给我评分", "关于我们"};
    m_icons = {"feedback", "score", "about"};
    // The arrays are filled before the table is built, since the table's data source reads them.
    drawTableView();
}

void SysEditController::drawTableView() {
    const Size screen = Window::screenSize();
    m_tableView =
        make<TableView>(Rect{0, 0, screen.width, screen.height - 64}, TableViewStyle::Grouped);
    m_tableView->setRowHeight(44);
    m_tableView->dataSource = as<SysEditController>();
    m_tableView->delegate = as<SysEditController>();
    view()->addSubview(m_tableView);

    // Added after the table, so the button draws over the table's lower part, 120 above the
    // screen's bottom.
    m_signOut = make<Button>(Rect{10, screen.height - 120, screen.width - 20, 40});
    m_signOut->setTitle("退出账号");
    m_signOut->setTitleColor(Color::white());
    m_signOut->setTitleFont(Font::system(18));
    m_signOut->setBackgroundColor(ProfileColors::accent());
    m_signOut->setCornerRadius(5);
    m_signOut->setClipsToBounds(true);
    m_signOut->addTarget(ControlEvent::TouchUpInside,
                         whileAlive(weakAs<SysEditController>(), &SysEditController::outBtn));
    view()->addSubview(m_signOut);
}

int SysEditController::numberOfSections(TableView&) {
    // One section per title, each with a single row, so the section number alone picks the entry.
    return static_cast<int>(m_titles.size());
}

int SysEditController::numberOfRows(TableView&, int) {
    return 1;
}

TableViewCellPtr SysEditController::cellForRow(TableView& table, const IndexPath& path) {
    const auto section = static_cast<std::size_t>(path.section);
    // at() throws for a section past the arrays instead of reading beyond them.
    return MineView::cellWithTableView(table, m_icons.at(section), m_titles.at(section), "");
}

double SysEditController::heightForHeader(TableView&, int) {
    return 22;
}

double SysEditController::heightForFooter(TableView&, int) {
    // A near-zero footer leaves the 22-point headers as the only space between sections.
    return 0.1;
}

void SysEditController::didSelectRow(TableView& table, const IndexPath& path) {
    // Deselects first, so the row does not stay highlighted whatever the tap leads to.
    table.deselectRow(path, true);
    // The sign-in state is read once per tap; only the feedback row uses it directly.
    const bool signedIn = AccountRecord::isSignedIn();
    switch (path.section) {
        case kFeedback:
            // A signed-out member is sent to the sign-in screen instead of the feedback screen.
            if (signedIn)
                push(makeScreen<SysProposeViewController>());
            else
                push(makeScreen<LoginViewController>());
            return;
        case kRate:
            // Rating and about act only when LoginGate::check returns true; otherwise the tap does
            // nothing more here.
            if (LoginGate::check(*this))
                rateApp();
            return;
        case kAbout:
            if (LoginGate::check(*this))
                push(makeScreen<SysAboutMeViewController>());
            return;
        default:
            return;
    }
}

void SysEditController::rateApp() {
    Application& app = Application::shared();
    const std::string address = AppConfig::reviewURL();
    // The && stops at canOpenURL: openURL is tried only if the address can be opened, and either
    // failing shows the hint.
    if (app.canOpenURL(address) && app.openURL(address))
        return;
    OVUtils::showHint("打开失败!");
}

void SysEditController::push(const ViewControllerPtr& screen) {
    // Set before pushing so the pushed screen hides the bottom bar; without a navigation
    // controller the screen is not shown.
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void SysEditController::outBtn() {
    // Passes this screen to SignOut::local, which does the sign-out.
    SignOut::local(*this);
}
