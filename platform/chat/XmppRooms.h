#pragma once

#include <string>
#include <vector>

#include "platform/chat/ImTypes.h"

class XmppLink;

// Discussions: members-only rooms on the server's chat component, whose owners
// are the members. The room knows the members; the store keeps what the member
// last learnt of them. Kit thread only.
class XmppRooms {
public:
    explicit XmppRooms(XmppLink& link) : m_link(link) {}

    void create(const std::string& name, const std::vector<std::string>& memberIds,
                ImDiscussionSuccess success, ImFailure failure);
    void addMembers(const std::string& discussionId, const std::vector<std::string>& memberIds,
                    ImDone success, ImFailure failure);
    // The stored discussion, or else the room's.
    void fetch(const std::string& discussionId, ImDiscussionSuccess success, ImFailure failure);
    // Asks the room, as a member, and stores what it answers.
    void load(const std::string& discussionId, ImDiscussionSuccess success, ImFailure failure);
    void quit(const std::string& discussionId, ImDone success, ImFailure failure);

    static bool isMember(const ImDiscussion& discussion, const std::string& memberId);
    // The pending request a presence from this room answers: the member's join.
    static std::string joinKey(const std::string& roomJid) { return "join:" + roomJid; }

private:
    std::string roomJid(const std::string& discussionId) const;
    std::vector<std::string> othersIn(const ImDiscussion& discussion) const;
    void setAffiliations(const std::string& discussionId, const std::vector<std::string>& memberIds,
                         const std::string& affiliation, ImDone success, ImFailure failure);
    void invite(const std::string& discussionId, const std::vector<std::string>& memberIds);

    XmppLink& m_link;
};
