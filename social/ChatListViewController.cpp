/*
 * Builds the chat kit's conversation list, limited to private chats and discussions, and registers
 * this screen as the kit's source of user names and portraits. viewDidLoad builds the screen in a
 * fixed order: the base screen, the tap recognizer, the source registration, the add button, then
 * the hidden pop menu, then the sign-in gate. The menu's shown state lives in m_popView and
 * m_isShown. The add button toggles them, while a table tap or a scroll closes the menu. The three
 * menu buttons push the friend picker, the add-person screen or the friend list.
 */
#include "social/ChatListViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/ChatUserInfo.h"
#include "Utils/Tools/LoginGate.h"
#include "platform/chatscreens/ImScreenLayout.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/AddPersonViewController.h"
#include "social/ChatViewController.h"
#include "social/FriendViewController.h"
#include "social/SelectFriendsViewController.h"

namespace {

constexpr double kMenuWidth = 140;
constexpr double kMenuHeight = 140;
constexpr double kMenuButtonHeight = 43;

}  // namespace

void ChatListViewController::viewDidLoad() {
    // The base screen's own setup runs first, so the display types and footer set here override
    // its defaults.
    ImConversationListScreen::viewDidLoad();
    setTitle("会话");
    view()->setBackgroundColor(Color::white());
    setDisplayConversationTypes({ImConversationType::Private, ImConversationType::Discussion});
    auto table = conversationListTableView();
    table->setTableFooterView(View::create());
    // The recognizer holds the screen only weakly through whileAlive, so it never keeps a closed
    // screen alive.
    m_tap = std::make_shared<TapGestureRecognizer>(whileAlive(
        weakAs<ChatListViewController>(),
        [](ChatListViewController& self, TapGestureRecognizer&) { self.tableViewTouchInSide(); }));
    // With cancelling off, a tap still reaches the row under it, so a single tap both closes the
    // menu and opens the conversation.
    m_tap->setCancelsTouchesInView(false);
    table->addGestureRecognizer(m_tap);
    registerUserInfoSource();
    creatUI();
    // The menu must exist before the add button can be tapped, because jumpToFriend uses m_popView
    // without checking it.
    showThePopView();
    if (!AccountRecord::isSignedIn()) {
        LoginGate::show(*this);
    }
}

void ChatListViewController::registerUserInfoSource() {
    // The kit gets a weak pointer, so it can ask this screen for names only while the screen is
    // alive.
    ImKit::shared().setUserInfoSource(
        std::weak_ptr<ImUserInfoSource>(as<ChatListViewController>()));
}

bool ChatListViewController::listsConversations() {
    // A connection that completes while the list is open registers a source that
    // knows no names; the rows about to be drawn ask this screen again.
    registerUserInfoSource();
    return AccountRecord::isSignedIn();
}

void ChatListViewController::creatUI() {
    navigationItem().setRightBarButtonItem(BarButtonItem::system(
        BarButtonSystemItem::Add,
        whileAlive(weakAs<ChatListViewController>(), &ChatListViewController::jumpToFriend)));
}

void ChatListViewController::showThePopView() {
    // The menu is built inside the animation block and is hidden right after it, so the screen
    // opens with the menu closed and m_isShown false.
    View::animate(0.2, [this] { createPopMenuView(); });
    m_popView->setHidden(true);
    m_isShown = false;
}

void ChatListViewController::createPopMenuView() {
    const double width = Window::screenSize().width;
    // The menu sits against the right edge, under the screen's content top. With a 375-wide screen
    // its x is 375 - 140 = 235.
    m_popView = View::create({width - kMenuWidth, imContentTop(*this), kMenuWidth, kMenuHeight});
    auto frame = make<ImageView>(Rect{0, 0, kMenuWidth, kMenuHeight});
    frame->setImage(Image::named("kuang"));
    frame->setUserInteractionEnabled(true);
    m_popView->addSubview(frame);
    struct Entry {
        const char* icon;
        const char* title;
        void (ChatListViewController::*action)();
    };
    // Each entry ties an icon, a title and the member function its button calls, so adding a menu
    // item means adding only one row here.
    const Entry entries[] = {{"talk", "发起聊天", &ChatListViewController::pushChat},
                             {"add_friend", "添加好友", &ChatListViewController::pushAddFriend},
                             {"mail_list", "通讯录", &ChatListViewController::pushAddressBook}};
    // The buttons stack from 10 in steps of 43, at y 10, 53 and 96. The last one ends at 139,
    // inside the 140-high frame.
    double y = 10;
    for (const auto& entry : entries) {
        auto button =
            createBtnWithFrame({0, y, kMenuWidth, kMenuButtonHeight}, entry.icon, entry.title);
        button->addTarget(ControlEvent::TouchUpInside,
                          whileAlive(weakAs<ChatListViewController>(), entry.action));
        m_popView->addSubview(button);
        y += kMenuButtonHeight;
    }
    view()->addSubview(m_popView);
}

std::shared_ptr<Button> ChatListViewController::createBtnWithFrame(const Rect& frame,
                                                                   const std::string& image,
                                                                   const std::string& title) {
    auto button = Button::create();
    button->setFrame(frame);
    // The icon takes x 10 to 30 and the label x 40 to 115, so both fit inside a 140-wide menu
    // button.
    auto icon = make<ImageView>(Rect{10, 10, 20, 20});
    icon->setContentMode(ContentMode::ScaleAspectFit);
    icon->setImage(Image::named(image));
    button->addSubview(icon);
    auto label = make<Label>(Rect{40, 10, 75, 20});
    label->setTextColor(Color::black());
    label->setFont(Font::system(17));
    label->setText(title);
    button->addSubview(label);
    return button;
}

void ChatListViewController::jumpToFriend() {
    // The add button toggles the menu: a second tap closes it through hidePopMenu.
    if (m_isShown) {
        hidePopMenu();
        return;
    }
    m_popView->setHidden(false);
    m_isShown = true;
}

void ChatListViewController::hidePopMenu() {
    // The flag is reset even when no menu was built, so the next add tap always opens it.
    if (m_popView) {
        m_popView->setHidden(true);
    }
    m_isShown = false;
}

void ChatListViewController::tableViewTouchInSide() {
    hidePopMenu();
}

void ChatListViewController::conversationListDidScroll() {
    hidePopMenu();
}

void ChatListViewController::pushChat() {
    navigationController()->pushViewController(std::make_shared<SelectFriendsViewController>(),
                                               true);
}

void ChatListViewController::pushAddFriend() {
    navigationController()->pushViewController(std::make_shared<AddPersonViewController>(), true);
}

void ChatListViewController::pushAddressBook() {
    navigationController()->pushViewController(std::make_shared<FriendViewController>(), true);
}

void ChatListViewController::onSelectConversation(const ImConversationModel& conversation) {
    // The copy only supplies the title for the new screen; the conversation as the list gave it is
    // what the screen stores.
    ImConversationModel titled = conversation;
    // A private chat the store keeps without a title goes under the name its row shows.
    if (titled.conversationTitle.empty()) {
        // The fallback name comes from the kit's cache of user info. If the cache has nothing, the
        // title stays empty.
        if (auto user = ImKit::shared().cachedUserInfo(titled.targetId))
            titled.conversationTitle = user->name;
    }
    auto chat = ChatViewController::opening(titled);
    chat->setConversation(conversation);
    navigationController()->pushViewController(chat, true);
}

std::optional<ImUserInfo> ChatListViewController::userInfoForUserId(const std::string& userId) {
    // This is the synchronous lookup; it reads the account record and the friend file each time it
    // is called.
    return ChatUserInfo::forUserId(userId);
}

void ChatListViewController::getUserInfoWithUserId(
    const std::string& userId, std::function<void(std::optional<ImUserInfo>)> completion) {
    // The completion is moved into the shared instance, which decides when it is called and with
    // what.
    ChatUserInfo::shared()->getUserInfoWithUserId(userId, std::move(completion));
}
