#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/chat/ImTypes.h"

class XmppLink;
struct _xmpp_stanza_t;

// Discussions: members-only rooms on the server's chat component, whose owners
// are the members. The room knows the members; the store keeps what the member
// last learnt of them. The kit enters a room to take part in it and learns from
// the room's presences which account each occupant is: a nickname names no one,
// so the kit enters under one of its own per connection, which no other occupant
// can have taken. Kit thread only.
class XmppRooms {
public:
    // The discussions the store lists changed (one made, found or left).
    using Changed = std::function<void()>;
    // The member made a discussion: its room is to be read and entered.
    using Made = std::function<void(const std::string& discussionId)>;
    // The member is out of a room (he left, was removed, or his entry was
    // refused): it passes on nothing more until he enters it again.
    using Left = std::function<void(const std::string& discussionId)>;

    XmppRooms(XmppLink& link, Changed changed, Made made, Left left)
        : m_link(link),
          m_changed(std::move(changed)),
          m_made(std::move(made)),
          m_left(std::move(left)) {}

    // Each connection enters the rooms anew (see XmppStoreHandOff), under a
    // nickname of its own.
    void reset();
    // Enters the room, unless in it on this connection: the room passes on its
    // members' messages to those in it, and takes theirs.
    void enter(const std::string& discussionId);
    // The same for a caller that sends it with something else, in one write: the
    // entry's stanza (empty when in the room already).
    std::string entering(const std::string& discussionId);
    bool entered(const std::string& discussionId) const { return m_entered.count(discussionId); }
    // A presence from a room: who its occupants are (the room names each one's
    // account), and whether the member is still in it.
    void notePresence(_xmpp_stanza_t* presence);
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

    static bool isMember(const ImDiscussion& discussion, const std::string& memberId);
    // The pending request a presence from this room answers: the member's join.
    static std::string joinKey(const std::string& roomJid) { return "join:" + roomJid; }

private:
    using MembersAnswer = std::function<void(std::optional<std::vector<std::string>>)>;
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
    // After new members were let in: the store lists them, they learn that their
    // membership begins, the others that the members changed.
    void tellAdded(const std::string& discussionId, const std::vector<std::string>& memberIds,
                   const std::vector<std::string>& joining, ImDone success);

    XmppLink& m_link;
    Changed m_changed;
    Made m_made;
    Left m_left;
    std::string m_nick;  // this connection's, in every room
    std::map<std::string, MemberQuestion> m_memberQuestions;
    std::set<std::string> m_entered;  // discussion ids
    // Room JID -> nickname -> the occupant's JID.
    std::map<std::string, std::map<std::string, std::string>> m_occupants;
};
