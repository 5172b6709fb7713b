/*
 * Shows and edits one discussion, whose id is m_requestId. Each time the screen appears it reads
 * the pin and mute state from the chat client, clears the member list and fetches the discussion.
 * It then asks the service for the members' names and portraits. m_loads numbers each fetch, so
 * only the latest fetch's answers reach the list. The switches write both to the client and to
 * stored flags. The quit and clear-history actions each ask for confirmation first.
 */
#include "social/DiscussSettingViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/chat/ImClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/SelectFriendsViewController.h"

namespace {

constexpr auto kDiscussion = ImConversationType::Discussion;

// The lambda captures only the pointer, so the text must outlive the dispatch; the callers here
// pass string literals.
void toastOnMain(const char* text) {
    dispatchMain([text] { OVUtils::showHint(text); });
}

}  // namespace

void DiscussSettingViewController::viewDidLoad() {
    ImConversationSettingsScreen::viewDidLoad();
    setTitle("讨论组设置");
    // Starts with an empty member list, which stays empty until a load answers.
    addUsers({});
    setHeaderHidden(false);
    creatUI();
}

void DiscussSettingViewController::creatUI() {
    const Size screen = Window::screenSize();
    // The button sits 120 above the bottom with a 10 margin on each side. On a 375 x 667 screen
    // its frame is (10, 547, 355, 40).
    auto quit = make<Button>(Rect{10, screen.height - 120, screen.width - 20, 40});
    quit->setTitle("退出讨论组");
    quit->setTitleColor(Color::white());
    quit->setBackgroundColor(Color::rgb(239, 83, 68));
    quit->setTitleFont(Font::system(18));
    quit->setCornerRadius(5);
    quit->setClipsToBounds(true);
    quit->addTarget(
        ControlEvent::TouchUpInside,
        whileAlive(weakAs<DiscussSettingViewController>(), &DiscussSettingViewController::quitBtn));
    view()->addSubview(quit);
}

void DiscussSettingViewController::viewWillAppear(bool animated) {
    ImConversationSettingsScreen::viewWillAppear(animated);
    // This discussion's own state as the chat kit keeps it.
    setSwitchPinned(ImClient::shared().isConversationPinned(kDiscussion, m_requestId));
    // The notify switch shows the opposite of the client's mute flag.
    setSwitchNewMessageNotify(!ImClient::shared().isConversationMuted(kDiscussion, m_requestId));
    // Clears the members shown for the last visit, so stale members don't show while the new load
    // runs.
    addUsers({});
    loadData();
}

void DiscussSettingViewController::loadData() {
    // A load started after this one changes m_loads, so any answer still in flight for this load
    // is dropped.
    const std::uint64_t load = ++m_loads;
    // The client answers on its own thread.
    ImClient::shared().fetchDiscussion(
        m_requestId,
        [weak = weakAs<DiscussSettingViewController>(), load](const ImDiscussion& discussion) {
            // The answer is moved to the main thread, and it is dropped if the screen is gone or a
            // later load has started.
            dispatchMain(whileAlive(
                weak, [ids = discussion.memberIdList, load](DiscussSettingViewController& self) {
                    if (load == self.m_loads)
                        self.loadMembers(ids, load);
                }));
        },
        [](ImError) {});
}

void DiscussSettingViewController::loadMembers(const std::vector<std::string>& memberIds,
                                               std::uint64_t load) {
    // The ids are kept so the add-member picker knows who is already in the discussion.
    m_memberIdList = memberIds;
    Value ids = Value::array();
    for (const auto& id : memberIds)
        ids.append(id);
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/discussion/members"),
        // In the order of their keys.
        Value::dictionary({{"accessToken", AccountRecord::text("token")},
                           {"memberIds", ids},
                           {"userId", AccountRecord::text("memberId")}}),
        whileAlive(weakAs<DiscussSettingViewController>(),
                   [load](DiscussSettingViewController& self, const Value& answer) {
                       // An answer that comes after a later request's would undo it.
                       if (load != self.m_loads)
                           return;
                       std::vector<ImUserInfo> members;
                       const Value data = answer["data"];
                       for (const Value& member : ResponseEnvelope::arrayOf(data).items()) {
                           // Entries that are not dictionaries are skipped, so the member list may
                           // come out shorter than the id list.
                           if (!member.isDictionary())
                               continue;
                           members.push_back({member["memberId"].text(), member["nickname"].text(),
                                              member["avatarUrl"].text()});
                       }
                       self.addUsers(members);
                   }),
        [](const HttpError&) {});
}

void DiscussSettingViewController::onAddMemberTapped() {
    auto picker = std::make_shared<SelectFriendsViewController>();
    picker->setIsAdd("YES");
    Value members = Value::array();
    for (const auto& id : m_memberIdList)
        members.append(id);
    picker->setMemberList(members);
    picker->setRequesId(m_requestId);
    // The picker returns here at once, and this screen asks for the members as it
    // appears, before the service has added the new ones: asked again once it
    // has, while the screen is shown (or on its way back).
    picker->setAddedBlock(
        whileAlive(weakAs<DiscussSettingViewController>(), [](DiscussSettingViewController& self) {
            // When the screen is neither shown nor appearing, it does nothing here; viewWillAppear
            // loads again whenever the screen next appears.
            if (!self.isVisible() && !self.isAppearing())
                return;
            self.addUsers({});
            self.loadData();
        }));
    navigationController()->pushViewController(picker, true);
}

void DiscussSettingViewController::onNotifySwitchChanged() {
    // The new value is the opposite of what the switch held. Example: the switch showed notify on,
    // so notify becomes false and the discussion is muted.
    const bool notify = !switchNewMessageNotify();
    ImClient::shared().setConversationMuted(
        kDiscussion, m_requestId, !notify, [] {}, [](ImError) {});
    setSwitchNewMessageNotify(notify);
    // The flag is stored under "isnew" only on this device, next to the client's state.
    OVUtils::setBool(notify, "isnew");
}

void DiscussSettingViewController::onPinSwitchChanged(Switch& pinSwitch) {
    const bool pinned = pinSwitch.isOn();
    // The switch's own state is taken as the new pin value, and the client and the stored "istop"
    // flag are set to it.
    ImClient::shared().setConversationPinned(kDiscussion, m_requestId, pinned);
    setSwitchPinned(pinned);
    OVUtils::setBool(pinned, "istop");
}

void DiscussSettingViewController::quitBtn() {
    auto sheet = AlertView::create("", "", {"取消", "退出讨论组"}, AlertStyle::ActionSheet);
    sheet->cancelButtonIndex = 0;
    sheet->destructiveButtonIndex = 1;
    sheet->handler = whileAlive(weakAs<DiscussSettingViewController>(),
                                [](DiscussSettingViewController& self, int index) {
                                    // Only index 1 is the destructive quit; index 0 cancels.
                                    if (index != 1)
                                        return;
                                    // The kit takes it off the lists once the server let him go.
                                    ImClient::shared().quitDiscussion(
                                        self.m_requestId, [] { toastOnMain("退出成功!"); },
                                        [](ImError) { toastOnMain("退出失败!"); });
                                    // The screen pops without waiting for the quit answer, whose
                                    // outcome only shows as a toast.
                                    auto* stack = self.navigationController();
                                    if (!stack)
                                        return;
                                    const auto& screens = stack->viewControllers();
                                    // Pops back to the second screen of the stack. With a single
                                    // screen the stack stays as it is.
                                    if (screens.size() > 1)
                                        stack->popToViewController(screens[1].get(), true);
                                });
    sheet->show();
}

void DiscussSettingViewController::onClearHistoryTapped() {
    auto sheet =
        AlertView::create(localizedText("IsDeleteHistoryMsg"), "",
                          {localizedText("Cancel"), localizedText("OK")}, AlertStyle::ActionSheet);
    sheet->cancelButtonIndex = 0;
    sheet->destructiveButtonIndex = 1;
    sheet->handler = whileAlive(weakAs<DiscussSettingViewController>(),
                                [](DiscussSettingViewController& self, int index) {
                                    // Only OK, at index 1, clears the history; Cancel does
                                    // nothing.
                                    if (index == 1)
                                        self.clearHistoryMessage();
                                });
    sheet->show();
}

void DiscussSettingViewController::clearHistoryMessage() {
    // Clears this discussion's stored messages in the chat client.
    ImClient::shared().clearMessages(kDiscussion, m_requestId);
}
