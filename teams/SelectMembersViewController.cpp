/*
 * Lets the member check friends from the stored friend file and invites the checked ones to a
 * team. The file is read again for each row count, row and invite, while the checked flags are a
 * vector sized to the file when the table is built and indexed in file order. Tapping a row flips
 * its flag and the visible cell's mark; "完成" collects the checked friends, posts their ids with
 * the team id, and on an accepted answer hands both lists to the group block and pops the screen.
 */
#include "teams/SelectMembersViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/LTableViewCell.h"

namespace {

// Reads the whole file on every call.
int friendCount() {
    return static_cast<int>(FriendListFile::read().size());
}

}  // namespace

void SelectMembersViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::hex(0xF8F8F8));
    setTitle("邀请好友");
    auto done = make<Button>(Rect{0, 0, 30, 20});
    done->setTitle("完成");
    done->setTitleFont(Font::system(15));
    done->setCornerRadius(3);
    done->setClipsToBounds(true);
    // The button keeps only a weak reference to the controller.
    std::weak_ptr<SelectMembersViewController> weak = as<SelectMembersViewController>();
    done->addTarget(ControlEvent::TouchUpInside,
                    whileAlive(weak, &SelectMembersViewController::inviteMembers));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(done));
    creatTableView();
}

void SelectMembersViewController::creatTableView() {
    const Size screen = Window::screenSize();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->setTableFooterView(View::create());
    m_tableView->dataSource = as<SelectMembersViewController>();
    m_tableView->delegate = as<SelectMembersViewController>();
    view()->addSubview(m_tableView);
    const int count = friendCount();
    // Every friend starts unchecked.
    m_contacts.assign(static_cast<std::size_t>(count), false);
    if (count == 0)
        OVUtils::showHint("您没有好友,去添加吧!");
}

bool SelectMembersViewController::isChecked(std::size_t index) const {
    // An index past the flags counts as unchecked.
    return index < m_contacts.size() && m_contacts[index];
}

int SelectMembersViewController::numberOfRows(TableView&, int) {
    return friendCount();
}

TableViewCellPtr SelectMembersViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = LTableViewCell::friendRow(table, kReuseIdentifier);
    cell->showFriend(FriendListFile::read()[path.row]);
    // The mark comes from the flags, so a reused cell never keeps another row's check.
    cell->setChecked(isChecked(static_cast<std::size_t>(path.row)));
    return cell;
}

void SelectMembersViewController::didSelectRow(TableView& table, const IndexPath& path) {
    // The row is deselected at once; the check mark, not the selection, shows the choice.
    table.deselectRow(path, true);
    const auto index = static_cast<std::size_t>(path.row);
    if (index >= m_contacts.size())
        return;
    m_contacts[index] = !m_contacts[index];
    // Only a visible cell is updated here; a cell scrolled off picks up the flag later in
    // cellForRow.
    if (auto cell = std::dynamic_pointer_cast<LTableViewCell>(table.cellForRow(path)))
        cell->setChecked(m_contacts[index]);
}

void SelectMembersViewController::inviteMembers() {
    Value friends = Value::array();
    Value memberIds = Value::array();
    const auto list = FriendListFile::read().items();
    // Walks the file in order, so both lists keep file order and index i matches flag i.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!isChecked(i))
            continue;
        const std::string memberId = list[i]["memberId"].description();
        friends.append(Value::dictionary({{"memberId", memberId},
                                          {"nickname", list[i]["nickname"].text()},
                                          {"avatarUrl", list[i]["avatarUrl"].text()}}));
        memberIds.append(memberId);
    }
    // With nothing checked, an alert asks for a choice and no request goes out.
    if (memberIds.empty()) {
        AlertView::create("提示", "请选择好友", {"取消"})->show();
        return;
    }
    ScreenRequest::post<SelectMembersViewController>(
        *this, "/me/teams/invite",
        AccountRecord::memberParameters({{"teamId", m_teamId}, {"memberIds", memberIds}}),
        [friends, memberIds](SelectMembersViewController& self, const Value& answer) {
            // Only an accepted answer reaches the block and the pop; otherwise the screen stays
            // open.
            if (!ScreenRequest::acceptedElseShowMsg(answer))
                return;
            // The block is optional; without one the screen still closes.
            if (self.m_groupBlock)
                self.m_groupBlock(friends, memberIds);
            if (auto* navigation = self.navigationController())
                navigation->popViewController(true);
        });
}
