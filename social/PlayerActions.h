#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// What both player pages do to a player: follow, unfriend, the friend sheet and
// the chat blacklist. Each holds its screen weakly.
class PlayerActions {
public:
    using BlacklistFlag = std::shared_ptr<std::atomic<bool>>;

    using Action = std::function<void(ViewController& screen)>;

    // GET of the member's record, with the member's credentials when signed in and
    // the spinner on the screen. `loaded` gets the answer's "data" when it is a
    // dictionary; any other answer or a failure leaves the screen as it is.
    static void loadMember(ViewController& screen, const std::string& member,
                           std::function<void(ViewController& screen, const Value& data)> loaded);
    // The "···" button of the friend actions on the navigation bar.
    static void addMoreButton(ViewController& screen, Action action);
    // The signed-in member's own page: the record's "memberId" is his.
    static bool isOwnMember(const Value& memberId);
    // Follows (or, when `following`, unfollows) the member with the spinner on the
    // screen; `answered` gets whether the service accepted it.
    static void follow(ViewController& screen, const std::string& member, bool following,
                       std::function<void(ViewController& screen, bool accepted)> answered);
    // "解除好友关系", the blacklist entry for the flag, "取消".
    static void showFriendSheet(ViewController& screen, bool inBlackList, Action unfriend,
                                Action blacklist);
    // Ends the friendship; the screen pops once the service accepts it, otherwise
    // its message shows and the page stays.
    static void unfriend(ViewController& screen, const std::string& member);
    // Puts the member on the chat blacklist, or takes him off when the flag says he
    // is on it. The flag follows the answer on the client's thread.
    static void toggleBlacklist(ViewController& screen, const std::string& member,
                                const BlacklistFlag& flag);
    // Asks the chat client whether the member is on the blacklist; only sets the flag.
    static void fetchBlacklistStatus(const std::string& member, const BlacklistFlag& flag);
};
