/*
 * A three-row card of real name, QQ and cell phone read from AccountRecord. Tapping either of the
 * first two rows opens its editor, and the texts handed back are kept on this controller.
 */
#include "profile/ProfileViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "accounts/RealNameViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/EditCell.h"
#include "profile/QQViewController.h"

namespace {

// These keys must stay in the order of m_titles and the Row values, because cellForRow indexes
// both by the same row number.
const char* const kRecordKeys[] = {"realName", "qq", "cellPhone"};
enum Row { kRealName, kQQ, kCellPhone };

}  // namespace

void ProfileViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setUp();
}

void ProfileViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // setUp runs again on every appearance, so the table is rebuilt and rereads the record after
    // an editor closes.
    setUp();
}

void ProfileViewController::setUp() {
    view()->setBackgroundColor(Color::white());
    setTitle("参赛卡");
    m_titles = {"实名认证", "QQ", "手机号码"};
    creatUI();
    navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("", {}));
}

void ProfileViewController::creatUI() {
    const Size screen = Window::screenSize();
    if (m_tableView)
        m_tableView->removeFromSuperview();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 44});
    m_tableView->dataSource = weakAs<ProfileViewController>();
    m_tableView->delegate = weakAs<ProfileViewController>();
    m_tableView->setTableFooterView(View::create({}));
    view()->addSubview(m_tableView);
}

TableViewCellPtr ProfileViewController::cellForRow(TableView& table, const IndexPath& path) {
    return EditCell::cellWithTableView(
        table, m_titles[path.row],
        OVUtils::editTextWithString(AccountRecord::value(kRecordKeys[path.row])));
}

void ProfileViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    // The cell-phone row has no screen here and only deselects.
    if (path.row == kRealName)
        openRealName();
    else if (path.row == kQQ)
        openQQ();
}

// m_nameStr holds the name handed back by the verification screen, so a non-empty one also counts
// as verified on this screen.
void ProfileViewController::openRealName() {
    // Verified: the sign-in's number 1 or the verification's text "1".
    if (AccountRecord::value("authState").description() == "1" ||
        (m_nameStr && !m_nameStr->empty())) {
        OVUtils::showHint("您已实名认证成功");
        return;
    }
    auto realName = makeScreen<RealNameViewController>();
    realName->setBlock(whileAlive(
        weakAs<ProfileViewController>(),
        [](ProfileViewController& self, const std::string& name) { self.m_nameStr = name; }));
    realName->setNameText(m_nameStr.value_or(""));
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(realName, true);
}

void ProfileViewController::openQQ() {
    auto editor = makeScreen<QQViewController>();
    // The QQ text handed back is kept in m_qqStr and fills the editor the next time it opens.
    editor->setBlock(whileAlive(
        weakAs<ProfileViewController>(),
        [](ProfileViewController& self, const std::string& text) { self.m_qqStr = text; }));
    editor->setNameText(m_qqStr.value_or(""));
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(editor, true);
}
