/*
 * Lists every friend in the friend list file and keeps two arrays with one entry per row: m_states
 * holds "NO", "YES" or "add", and m_members marks friends already in the discussion in add mode. A
 * tap toggles a non-member row between "NO" and "YES". creatGroup gathers the "YES" rows in file
 * order, then adds members, opens a private chat or starts a discussion.
 */
#include "social/SelectFriendsViewController.h"

#include <set>

#include "Utils/Tools/FriendListFile.h"
#include "platform/chat/ImClient.h"
#include "platform/chat/ImKit.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/LTableViewCell.h"

void SelectFriendsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    setTitle(isAddMode() ? "添加成员" : "创建讨论群");
    auto done = make<Button>(Rect{0, 0, 30, 20});
    done->setTitle("完成");
    done->setTitleFont(Font::system(15));
    done->setCornerRadius(3);
    done->setClipsToBounds(true);
    done->addTarget(ControlEvent::TouchUpInside,
                    whileAlive(weakAs<SelectFriendsViewController>(),
                               &SelectFriendsViewController::creatGroup));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(done));

    const Size screen = Window::screenSize();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->setTableFooterView(View::create());
    m_tableView->dataSource = as<SelectFriendsViewController>();
    m_tableView->delegate = as<SelectFriendsViewController>();
    view()->addSubview(m_tableView);

    // Ids are compared by description text, so a member id given as a number matches the same id
    // stored as text in the file.
    std::set<std::string> members;
    for (const Value& id : m_memberList.items())
        members.insert(id.description());
    const auto list = FriendListFile::read().items();
    m_states.assign(list.size(), "NO");
    m_members.assign(list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Value id = list[i]["memberId"];
        if (!id.isNone() && members.count(id.description())) {
            // "add" marks a member row that has not been drawn yet; cellForRow turns it into "YES"
            // the first time the row appears.
            m_states[i] = "add";
            m_members[i] = true;
        }
    }
}

bool SelectFriendsViewController::isMember(std::size_t index) const {
    return index < m_members.size() && m_members[index];
}

int SelectFriendsViewController::numberOfRows(TableView&, int) {
    // The file is read again on each call, so the count follows the file rather than m_states.
    return static_cast<int>(FriendListFile::read().size());
}

TableViewCellPtr SelectFriendsViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = LTableViewCell::friendRow(table, kReuseIdentifier);
    cell->showFriend(FriendListFile::read()[path.row]);
    const auto index = static_cast<std::size_t>(path.row);
    // A row beyond m_states, which happens when the file grew after viewDidLoad, shows unchecked,
    // and didSelectRow ignores it.
    if (index >= m_states.size()) {
        cell->setChecked(false);
        cell->setUserInteractionEnabled(true);
        return cell;
    }
    std::string& state = m_states[index];
    if (state == "add")
        state = "YES";
    cell->setChecked(state == "YES");
    // Members stay checked but cannot be tapped, so they cannot be unchosen here.
    cell->setUserInteractionEnabled(!isMember(index));
    return cell;
}

void SelectFriendsViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    const auto index = static_cast<std::size_t>(path.row);
    if (index >= m_states.size() || isMember(index))
        return;
    // Only the visible cell is updated; other rows are drawn from m_states when they appear.
    m_states[index] = m_states[index] == "NO" ? "YES" : "NO";
    if (auto cell = std::dynamic_pointer_cast<LTableViewCell>(table.cellForRow(path)))
        cell->setChecked(m_states[index] == "YES");
}

void SelectFriendsViewController::creatGroup() {
    Value friends = Value::array();
    std::vector<std::string> newMembers;
    const auto list = FriendListFile::read().items();
    // Stops at the shorter of the file and m_states, so friends added to the file after
    // viewDidLoad are never gathered.
    for (std::size_t i = 0; i < list.size() && i < m_states.size(); ++i) {
        if (m_states[i] != "YES")
            continue;
        const std::string memberId = list[i]["memberId"].text();
        const std::string nickname = list[i]["nickname"].text();
        const std::string avatarUrl = list[i]["avatarUrl"].text();
        friends.append(Value::dictionary(
            {{"memberId", memberId}, {"nickname", nickname}, {"avatarUrl", avatarUrl}}));
        // Existing members still go into friends and the user cache, but they are not sent to the
        // client again.
        if (!isMember(i))
            newMembers.push_back(memberId);
        ImKit::shared().refreshUserInfoCache({memberId, nickname, avatarUrl}, memberId);
    }
    auto* stack = navigationController();
    if (isAddMode()) {
        if (!newMembers.empty()) {
            // The client answers on its own thread.
            ImClient::shared().addDiscussionMembers(
                m_requesId, newMembers,
                [added = m_addedBlock] {
                    if (added)
                        dispatchMain(added);
                },
                [](ImError) {});
        }
        if (!stack)
            return;
        // Without waiting for the service: the fourth screen, or the one below a
        // picker that lies no deeper.
        const auto& screens = stack->viewControllers();
        // Example: with six screens the stack pops to index 3; with four or fewer it pops only
        // this screen.
        if (screens.size() > 4)
            stack->popToViewController(screens[3].get(), true);
        else
            stack->popViewController(true);
        return;
    }
    // The alert asks for two contacts, yet a single choice still opens a private chat below.
    if (friends.empty()) {
        AlertView::create("提示", "请选择至少两位联系人!", {"确定"})->show();
        return;
    }
    // Exactly one friend opens a private conversation, pushed on top of this screen.
    if (friends.size() == 1) {
        const Value buddy = friends[0];
        auto chat = std::make_shared<ImConversationScreen>(
            ImConversationType::Private, buddy["memberId"].text(), buddy["nickname"].text());
        if (stack)
            stack->pushViewController(chat, true);
        return;
    }
    // A group block set by the owner takes the place of the built-in discussion creation.
    if (m_groupBlock)
        m_groupBlock(friends);
    else
        createDiscussion(friends);
    if (stack)
        stack->popViewController(true);
}

void SelectFriendsViewController::createDiscussion(const Value& friends) {
    // Example: nicknames "A" and "B" give the name "A,B", with member ids in the same order.
    std::string name;
    std::vector<std::string> memberIds;
    for (const Value& buddy : friends.items()) {
        if (!name.empty())
            name += ",";
        name += buddy["nickname"].text();
        memberIds.push_back(buddy["memberId"].text());
    }
    ImClient::shared().createDiscussion(
        name, memberIds, [](const ImDiscussion&) {}, [](ImError) {});
}
