// The player page's actions: follow, friend request, the friend sheet with
// unfriending and the blacklist, and the private chat.
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/PlayerActions.h"
#include "social/PlayerDetailViewController.h"
#include "social/ReasonApplyViewController.h"

namespace {

// Used only in callbacks this page registered with itself as the screen.
PlayerDetailViewController& asDetail(ViewController& screen) {
    return static_cast<PlayerDetailViewController&>(screen);
}

}  // namespace

void PlayerDetailViewController::addMoreButton() {
    // The button opens the friend sheet through deleteClick.
    PlayerActions::addMoreButton(*this,
                                 [](ViewController& screen) { asDetail(screen).deleteClick(); });
}

void PlayerDetailViewController::buildChatButton() {
    const Size screen = Window::screenSize();
    auto chat = std::make_shared<Button>();
    // The 50-point bar sits above the bottom, leaving 64 points that match the bar height used for
    // the lists.
    OVUtils::buttonWithBtn(chat, {0, screen.height - 64 - 50, screen.width, 50}, 0, Color::white(),
                           15, view(), "发起会话");
    chat->setBackgroundColor(Color::black());
    chat->addTarget(ControlEvent::TouchUpInside,
                    whileAlive(weakAs<PlayerDetailViewController>(),
                               &PlayerDetailViewController::jumpChatView));
}

bool PlayerDetailViewController::isOwnPage() const {
    return PlayerActions::isOwnMember(m_record["memberId"]);
}

void PlayerDetailViewController::followTaWithBtn(const ButtonPtr& button) {
    // The login check comes first, so a signed-out tap never reaches the own-page hint.
    if (!LoginGate::check(*this)) {
        return;
    }
    if (isOwnPage()) {
        OVUtils::showHint("不能关注自己!");
        return;
    }
    // The flip holds the button through whileAlive and toggles it only when it runs.
    auto flip =
        whileAlive(button, [](Button& pressed) { pressed.setSelected(!pressed.isSelected()); });
    // A selected button means following, so passing true sends the unfollow request.
    PlayerActions::follow(*this, m_member, button->isSelected(),
                          [flip](ViewController& screen, bool accepted) {
                              if (accepted)
                                  flip();
                              // The reload sets the button from the service again.
                              asDetail(screen).loadDataWithisRemove(false);
                          });
}

void PlayerDetailViewController::addFriendWithBtn(const ButtonPtr& button) {
    (void)button;
    if (!LoginGate::check(*this)) {
        return;
    }
    auto reason = makeScreen<ReasonApplyViewController>();
    reason->setMemberId(m_member);
    // Only the text "YES" marks the add-friend button as selected.
    reason->setIsSelectBlock(
        whileAlive(weakAs<PlayerDetailViewController>(),
                   [](PlayerDetailViewController& self, const std::string& sent) {
                       if (sent == "YES" && self.m_addFriendButton)
                           self.m_addFriendButton->setSelected(true);
                   }));
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(reason, true);
    }
}

void PlayerDetailViewController::deleteClick() {
    // The sheet's middle title comes from the current blacklist flag.
    PlayerActions::showFriendSheet(
        *this, inBlackList(), [](ViewController& screen) { asDetail(screen).deleteFriend(); },
        [](ViewController& screen) { asDetail(screen).addBlackList(); });
}

void PlayerDetailViewController::deleteFriend() {
    PlayerActions::unfriend(*this, m_member);
}

void PlayerDetailViewController::addBlackList() {
    // The shared flag is passed on, so the toggle's answer updates this page's flag.
    PlayerActions::toggleBlacklist(*this, m_member, m_inBlackList);
}

void PlayerDetailViewController::jumpChatView() {
    // The chat uses the record's nickname, which is empty until the member has loaded.
    auto chat = makeScreen<ImConversationScreen>(ImConversationType::Private, m_member,
                                                 m_record.nickname());
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(chat, true);
    }
}
