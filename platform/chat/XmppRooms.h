#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/chat/ImTypes.h"

class XmppLink;
struct _xmpp_stanza_t;

// Discussions: members-only rooms on the server's chat component, owned by their
// maker (then by whom he handed them to) with the others as members, who may
// write, add members and leave. The room knows the members; the store keeps
// what the member last learnt of them and the room's name. The kit enters a
// room to take part in it and learns from the room's presences which account
// each occupant is: a nickname names no one, so the kit enters under one of its
// own per connection, which no other occupant can have taken. Kit thread only.
class XmppRooms {
public:
    // The discussions the store lists changed (one made, found or left).
    using Changed = std::function<void()>;
    // The member made a discussion: its room is to be read and entered.
    using Made = std::function<void(const std::string& discussionId)>;
    // The member is out of a room (he left, was removed, or his entry was
    // refused): it passes on nothing more until he enters it again.
    using Left = std::function<void(const std::string& discussionId)>;
    // A discussion's room went (destroyed, or no longer there): the discussion
    // left the store, and the member is to be told.
    using Ended = std::function<void(const ImDiscussion& discussion)>;

    XmppRooms(XmppLink& link, Changed changed, Made made, Left left, Ended ended)
        : m_link(link),
          m_changed(std::move(changed)),
          m_made(std::move(made)),
          m_left(std::move(left)),
          m_ended(std::move(ended)) {}

    // Each connection enters the rooms anew (see XmppStoreHandOff), under a
    // nickname of its own.
    void reset();
    // Enters the room, unless in it on this connection: the room passes on its
    // members' messages to those in it, and takes theirs.
    void enter(const std::string& discussionId);
    // The same for a caller that sends it with something else, in one write: the
    // entry's stanzas (empty when in the room already), with a question for the
    // room's name, which may have changed while the member was not in it.
    std::string entering(const std::string& discussionId);
    bool entered(const std::string& discussionId) const { return m_entered.count(discussionId); }
    // A presence from a room: who its occupants are (the room names each one's
    // account), and whether the member is still in it.
    // A destroyed room's notice, or an entry it refuses as gone, ends the
    // discussion.
    void notePresence(_xmpp_stanza_t* presence);
    // A message from a room: a notice of a new configuration has its name read
    // again.
    void noteMessage(_xmpp_stanza_t* message);
    // The room is gone: the discussion leaves the store and the lists, and the
    // member is told (none of it for one he is leaving himself).
    void end(const std::string& discussionId);
    // The room no longer lists the member (he left on another device or client,
    // or was removed): the discussion leaves the store and the lists as on the
    // device he left on (none of it while he is leaving it here).
    void out(const std::string& discussionId);
    // The account of a room's occupant, as the room named it (empty: unknown).
    std::string occupant(const std::string& roomJid, const std::string& nick) const;
    std::string roomJid(const std::string& discussionId) const;

    void create(const std::string& name, const std::vector<std::string>& memberIds,
                ImDiscussionSuccess success, ImFailure failure);
    void addMembers(const std::string& discussionId, const std::vector<std::string>& memberIds,
                    ImDone success, ImFailure failure);
    // The discussion with the members its room lists now; not signed in, the
    // stored one.
    void fetch(const std::string& discussionId, ImDiscussionSuccess success, ImFailure failure);
    // Asks the room, as a member, and stores what it answers.
    void load(const std::string& discussionId, ImDiscussionSuccess success, ImFailure failure);
    // The stored discussion with the members the room lists now, whoever changed
    // them. A call made while the room is being asked waits for the next answer,
    // so it sees every change made before it; calls are answered in order.
    void withCurrentMembers(const std::string& discussionId, ImDiscussionSuccess success,
                            ImFailure failure);
    void quit(const std::string& discussionId, ImDone success, ImFailure failure);
    // After each sign-in: finishes the leaves the app stopped in.
    void resumeQuits();

    // Whether an invitation begins the member's membership of the room, as the
    // room tells: it drops a member's registration (XEP-0077) when he is out of
    // it, so one still registered under another invitation's name was in it all
    // along. None: the room did not answer.
    using Begins = std::function<void(std::optional<bool>)>;
    void membershipBegins(const std::string& discussionId, const std::string& invitationId,
                          Begins done);
    // Registers the member under the name of the invitation that began his
    // membership, which every device of his reads back alike.
    void registerMembership(const std::string& discussionId, const std::string& invitationId);
    // Whether the room's archive holds the archive id ("" is its start).
    void archiveHas(const std::string& discussionId, const std::string& archiveId,
                    std::function<void(bool)> done);

    static bool isMember(const ImDiscussion& discussion, const std::string& memberId);
    // The pending request a presence from this room answers: the member's join.
    static std::string joinKey(const std::string& roomJid) { return "join:" + roomJid; }

private:
    using MembersAnswer = std::function<void(std::optional<std::vector<std::string>>)>;
    // Affiliation -> member ids (by id).
    using Affiliations = std::map<std::string, std::vector<std::string>>;
    using AffiliationsAnswer = std::function<void(std::optional<Affiliations>)>;
    struct Caller {
        ImDiscussionSuccess success;
        ImFailure failure;
    };
    // The calls waiting for the members of one room.
    struct MemberQuestion {
        std::vector<Caller> asked;    // answered by the question on its way
        std::vector<Caller> waiting;  // answered by the next one
    };

    std::vector<std::string> othersIn(const ImDiscussion& discussion) const;
    // The member ids of the room's owners, admins and members, the creator first;
    // none when the room does not tell.
    void askMembers(const std::string& discussionId, const std::string& creatorId,
                    MembersAnswer done);
    // The room's owners, admins and members; none when the room does not tell.
    void askAffiliations(const std::string& discussionId, AffiliationsAnswer done);
    // A leave under way, step by step until the room no longer lists him.
    struct Quit {
        std::string discussionId;
        ImDone left;
        ImDone refused;
        int steps = 0;
    };
    // Steps before a leave that does not end is refused.
    static constexpr int kQuitSteps = 10;
    void startQuit(const std::string& discussionId, ImDone success, ImFailure failure,
                   bool resumed);
    // Reads the room's lists and takes the next step.
    void quitStep(const std::shared_ptr<Quit>& quit);
    // Gives up the member's place in the room as his affiliation allows.
    void leave(const std::shared_ptr<Quit>& quit, Affiliations& lists);
    void unregister(const std::shared_ptr<Quit>& quit);
    void confirmOut(const std::shared_ptr<Quit>& quit);
    // The last owner makes the heir an owner, unless the heir had left.
    void handOver(const std::shared_ptr<Quit>& quit, const std::string& heir);
    // An error that tells the member is not in the room (or there is none).
    static bool isOutAnswer(const std::string& condition);
    // Removes a discussion he is not leaving here from the store and the lists
    // (ended: for good); the discussion removed, if any.
    std::optional<ImDiscussion> dropUnlessQuitting(const std::string& discussionId, bool ended);
    // Reads the room's name again and keeps it when it changed.
    void refreshInfo(const std::string& discussionId);
    void rename(const std::string& discussionId, const std::string& name);
    // Removes the discussion and its conversation from the store and the lists.
    void forget(const std::string& discussionId);
    void askCurrentMembers(const std::string& discussionId);
    // Keeps a discussion the member belongs to and lists its conversation.
    void keep(const ImDiscussion& discussion);
    void setAffiliations(const std::string& discussionId, const std::vector<std::string>& memberIds,
                         const std::string& affiliation, ImDone success, ImFailure failure);
    // The members learn of the discussion; with a start, that their membership
    // begins there (the last item of its archive when they were added).
    void invite(const std::string& discussionId, const std::vector<std::string>& memberIds,
                const std::optional<std::string>& start = std::nullopt);
    // Out of the room on this connection.
    void noteLeft(const std::string& discussionId);
    // Lets the members in by the room's invitations, which tell where their
    // membership begins as invite() does; refused unless the room then lists
    // them all.
    void admit(const std::string& discussionId, const std::vector<std::string>& joining,
               const std::optional<std::string>& start, ImDone success, ImFailure failure);
    // After new members were let in: the store lists them, the others learn that
    // the members changed.
    void tellAdded(const std::string& discussionId, const std::vector<std::string>& memberIds,
                   const std::vector<std::string>& joining, ImDone success);

    XmppLink& m_link;
    Changed m_changed;
    Made m_made;
    Left m_left;
    Ended m_ended;
    std::string m_nick;  // this connection's, in every room
    std::map<std::string, MemberQuestion> m_memberQuestions;
    std::set<std::string> m_entered;     // discussion ids
    std::set<std::string> m_refreshing;  // discussion ids whose name is asked
    std::set<std::string> m_quitting;    // discussion ids the member is leaving
    // Room JID -> nickname -> the occupant's JID.
    std::map<std::string, std::map<std::string, std::string>> m_occupants;
};
