/*
 * Static helpers that two player pages share. Each takes the calling screen and reports back
 * through a callback that receives a screen again. Network calls go through ScreenRequest. Button
 * and sheet targets are bound with whileAlive to a weak reference of the screen, so they hold a
 * weak reference and not the screen itself. Blacklist state lives in one shared atomic flag: it is
 * read once before a toggle and written from the chat client's callbacks, while the HUD and the
 * alerts are posted to the main thread.
 */
#include "social/PlayerActions.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/chat/ImClient.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"

namespace {

// The values follow the title order in showFriendSheet: 0 unfriends, 1 toggles the blacklist and 2
// cancels. The sheet's index is compared against them, so reordering the titles means reordering
// these too.
enum SheetButton { kUnfriendButton, kBlacklistButton, kSheetCancelButton };

}  // namespace

void PlayerActions::loadMember(
    ViewController& screen, const std::string& member,
    std::function<void(ViewController& screen, const Value& data)> loaded) {
    // Signed out, the GET carries an empty Value and so no member credentials.
    const Value parameters =
        AccountRecord::isSignedIn() ? AccountRecord::memberParameters() : Value();
    ScreenRequest::get<ViewController>(
        screen, "/members/" + HttpRequestManager::pathSegment(member), parameters,
        [loaded](ViewController& self, const Value& answer) {
            const Value data = ResponseEnvelope::data(answer);
            // Null, an array or any other non-dictionary "data" never reaches `loaded`.
            if (data.isDictionary())
                loaded(self, data);
        });
}

void PlayerActions::addMoreButton(ViewController& screen, Action action) {
    auto more = std::make_shared<Button>(Rect{0, 0, 30, 20});
    more->setTitle("···");
    more->setTitleFont(Font::system(30));
    more->setCornerRadius(3);
    // The action is captured by value. The screen reaches it only through the weak binding.
    more->addTarget(ControlEvent::TouchUpInside,
                    whileAlive(screen.weakAs<ViewController>(),
                               [action](ViewController& self) { action(self); }));
    screen.navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(more));
}

bool PlayerActions::isOwnMember(const Value& memberId) {
    // Both sides are compared as text, so a numeric id matches only when its text form equals the
    // stored "memberId" text.
    return AccountRecord::text("memberId") == memberId.text();
}

void PlayerActions::follow(ViewController& screen, const std::string& member, bool following,
                           std::function<void(ViewController& screen, bool accepted)> answered) {
    Value parameters = Value::dictionary({{"memberId", member}, {"type", "member"}});
    // The account's entries are set after the two base keys, so they are applied last.
    for (const auto& [key, value] : AccountRecord::memberParameters().entries())
        parameters.set(key, value);
    ScreenRequest::post<ViewController>(
        screen, following ? "/followings/remove" : "/followings/store", parameters,
        [answered](ViewController& self, const Value& answer) {
            // Failure and success both call `answered`; only the boolean differs.
            answered(self, ResponseEnvelope::isSuccess(answer));
        });
}

void PlayerActions::showFriendSheet(ViewController& screen, bool inBlackList, Action unfriend,
                                    Action blacklist) {
    // Only the middle title depends on the flag; the indices stay fixed.
    auto sheet = AlertView::create(
        "", "", {"解除好友关系", inBlackList ? "取消黑名单" : "加入黑名单", "取消"},
        AlertStyle::ActionSheet);
    sheet->cancelButtonIndex = kSheetCancelButton;
    // The cancel index 2 matches neither branch, so choosing it does nothing.
    sheet->handler = whileAlive(screen.weakAs<ViewController>(),
                                [unfriend, blacklist](ViewController& self, int index) {
                                    if (index == kUnfriendButton)
                                        unfriend(self);
                                    else if (index == kBlacklistButton)
                                        blacklist(self);
                                });
    sheet->show();
}

void PlayerActions::unfriend(ViewController& screen, const std::string& member) {
    ScreenRequest::post<ViewController>(
        screen, "/me/friends/destroy", AccountRecord::memberParameters({{"friendId", member}}),
        [](ViewController& self, const Value& answer) {
            // On a refusal with an empty message nothing is shown, and the page stays either way.
            if (!ResponseEnvelope::isSuccess(answer)) {
                const std::string message = ResponseEnvelope::msg(answer);
                if (!message.empty())
                    OVUtils::showHint(message);
                return;
            }
            // On success the page pops only when it sits in a navigation controller.
            if (auto* navigation = self.navigationController())
                navigation->popViewController(true);
        },
        {}, ScreenRequest::withoutSpinner());
}

// The client answers on its own thread. Only weak references and the flag reach
// it, so nothing of the interface is freed there; the HUD and the alerts go to the
// main thread, the alerts only while the screen lives.
void PlayerActions::toggleBlacklist(ViewController& screen, const std::string& member,
                                    const BlacklistFlag& flag) {
    // The flag is read once here. It keeps its old value until the client answers, so a second tap
    // before then sends the same request again.
    const bool removing = flag->load();
    auto hud = ProgressHud::showHUDAddedTo(screen.view(), true);
    hud->setLabelText(removing ? "正在从黑名单移除" : "正在加入黑名单");

    // hideHud holds the HUD through whileAlive, not as a strong reference.
    auto hideHud = whileAlive(hud, [](ProgressHud& shown) { shown.hide(true); });
    auto showFailure = whileAlive(screen.weakAs<ViewController>(),
                                  [](ViewController&, const std::string& failure) {
                                      if (!failure.empty())
                                          AlertView::create("", failure, {"确定"})->show();
                                  });
    // One closure serves both outcomes. On success the failure text is empty, so showFailure shows
    // nothing.
    auto answered = [hideHud, showFailure, flag](bool inBlackListAfter,
                                                 const std::string& failure) {
        // A failure stores the state from before the request. Example: a failed removal stores
        // true, and a failed addition stores false.
        flag->store(inBlackListAfter);
        dispatchMain([hideHud, showFailure, failure] {
            hideHud();
            showFailure(failure);
        });
    };
    // Example: flag true leads to removeFromBlacklist; success then stores false and shows no
    // alert.
    if (removing) {
        ImClient::shared().removeFromBlacklist(
            member, [answered] { answered(false, ""); },
            [answered](ImError) { answered(true, "从黑名单移除失败"); });
        return;
    }
    ImClient::shared().addToBlacklist(
        member, [answered] { answered(true, ""); },
        [answered](ImError) { answered(false, "加入黑名单失败"); });
}

void PlayerActions::fetchBlacklistStatus(const std::string& member, const BlacklistFlag& flag) {
    // Only a weak reference reaches the client. If the page and its flag are gone, the answer is
    // dropped.
    std::weak_ptr<std::atomic<bool>> weakFlag = flag;
    ImClient::shared().fetchBlacklistStatus(
        member,
        whileAlive(weakFlag, [](std::atomic<bool>& inBlackList,
                                int status) { inBlackList.store(status == kImBlacklisted); }),
        [](ImError) {});
}
