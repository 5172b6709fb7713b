#include "platform/chat/XmppRooms.h"

#include <strophe.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/chat/XmppLink.h"
#include "platform/chat/XmppNamespaces.h"
#include "platform/chat/XmppStanzaReader.h"
#include "platform/chat/XmppStanzaWriter.h"

namespace {

using XmppStanzaReader::attr;
using XmppStanzaReader::child;
using XmppStanzaReader::isPlainId;
using XmppStanzaReader::memberOf;
using XmppStanzaReader::textOf;
using XmppStanzaWriter::escape;

std::string formField(const std::string& var, const std::string& value) {
    return "<field var='" + var + "'><value>" + escape(value) + "</value></field>";
}

// Persistent, members-only, named, with its creator in the description.
std::string roomConfiguration(const std::string& id, const std::string& room,
                              const ImDiscussion& discussion) {
    return "<iq type='set' id='" + id + "' to='" + room + "'><query xmlns='" + XmppNs::kMucOwner +
           "'><x xmlns='" + XmppNs::kDataForm + "' type='submit'>" +
           formField("FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig") +
           formField("muc#roomconfig_roomname", discussion.discussionName) +
           formField("muc#roomconfig_roomdesc", discussion.creatorId) +
           formField("muc#roomconfig_persistentroom", "1") +
           formField("muc#roomconfig_publicroom", "0") +
           formField("muc#roomconfig_membersonly", "1") +
           formField("muc#roomconfig_whois", "anyone") + "</x></query></iq>";
}

std::string affiliationRequest(const std::string& id, const std::string& room,
                               const std::string& affiliation, const std::string& jid) {
    return "<iq type='set' id='" + id + "' to='" + room + "'><query xmlns='" + XmppNs::kMucAdmin +
           "'><item affiliation='" + affiliation + "' jid='" + jid + "'/></query></iq>";
}

// The room's name and, in its description, its creator.
ImDiscussion discussionFromInfo(const std::string& discussionId, xmpp_stanza_t* info) {
    ImDiscussion discussion;
    discussion.discussionId = discussionId;
    xmpp_stanza_t* query = child(info, "query", XmppNs::kDiscoInfo);
    discussion.discussionName = attr(child(query, "identity", nullptr), "name");
    xmpp_stanza_t* form = child(query, "x", XmppNs::kDataForm);
    for (xmpp_stanza_t* s = form ? xmpp_stanza_get_children(form) : nullptr; s;
         s = xmpp_stanza_get_next(s)) {
        if (attr(s, "var") == "muc#roominfo_description") {
            discussion.creatorId = textOf(child(s, "value", nullptr));
        }
    }
    return discussion;
}

}  // namespace

bool XmppRooms::isMember(const ImDiscussion& discussion, const std::string& memberId) {
    return std::find(discussion.memberIdList.begin(), discussion.memberIdList.end(), memberId) !=
           discussion.memberIdList.end();
}

std::string XmppRooms::roomJid(const std::string& discussionId) const {
    return discussionId + "@conference." + m_link.domain();
}

std::vector<std::string> XmppRooms::othersIn(const ImDiscussion& discussion) const {
    std::vector<std::string> others;
    std::string self = m_link.memberId();
    for (const auto& member : discussion.memberIdList) {
        if (member != self) {
            others.push_back(member);
        }
    }
    return others;
}

void XmppRooms::create(const std::string& name, const std::vector<std::string>& memberIds,
                       ImDiscussionSuccess success, ImFailure failure) {
    if (!m_link.requireSignedIn(failure)) {
        return;
    }
    std::string self = m_link.memberId();
    std::vector<std::string> members{self};
    for (const auto& id : memberIds) {
        if (!isPlainId(id)) {
            XmppLink::fail(failure, ImError::InvalidArgument);
            return;
        }
        if (std::find(members.begin(), members.end(), id) == members.end()) {
            members.push_back(id);
        }
    }
    ImDiscussion discussion{std::string("d").append(XmppLink::randomHex(20)), name, self, members};
    std::string room = roomJid(discussion.discussionId);
    auto configured = [this, discussion, room, success, failure](xmpp_stanza_t* answer) mutable {
        if (!answer) {
            XmppLink::fail(failure, ImError::Refused);
            return;
        }
        std::vector<std::string> others(discussion.memberIdList.begin() + 1,
                                        discussion.memberIdList.end());
        setAffiliations(
            discussion.discussionId, others, "owner",
            [this, discussion, others, success] {
                // The creator stays in the room he made; the others' membership
                // begins with it.
                m_entered.insert(discussion.discussionId);
                invite(discussion.discussionId, others, "");
                keep(discussion);
                if (m_made) {
                    m_made(discussion.discussionId);
                }
                if (success) {
                    success(discussion);
                }
            },
            failure);
    };
    // Joining creates the room (locked until configured); the configuration
    // makes it persistent, members-only and names its creator.
    m_link.expect(joinKey(room), [this, room, discussion, configured,
                                  failure](xmpp_stanza_t* joined) mutable {
        if (!joined) {
            XmppLink::fail(failure, ImError::Refused);
            return;
        }
        std::string id = m_link.nextId('c');
        m_link.request(roomConfiguration(id, room, discussion), id, std::move(configured));
    });
    m_link.sendRaw(XmppStanzaWriter::joinRoom(room, m_nick));
}

void XmppRooms::reset() {
    m_entered.clear();
    m_occupants.clear();
    m_nick = m_link.memberId() + "." + XmppLink::randomHex(12);
}

void XmppRooms::enter(const std::string& discussionId) {
    std::string entry = entering(discussionId);
    if (!entry.empty()) {
        m_link.sendRaw(entry);
    }
}

std::string XmppRooms::entering(const std::string& discussionId) {
    if (!m_entered.insert(discussionId).second) {
        return {};
    }
    return XmppStanzaWriter::joinRoom(roomJid(discussionId), m_nick);
}

void XmppRooms::noteLeft(const std::string& discussionId) {
    m_entered.erase(discussionId);
    if (m_left) {
        m_left(discussionId);
    }
}

void XmppRooms::notePresence(xmpp_stanza_t* presence) {
    std::string from = attr(presence, "from");
    auto slash = from.find('/');
    std::string discussionId = memberOf(from, "conference." + m_link.domain());
    if (discussionId.empty()) {
        return;
    }
    if (attr(presence, "type") == "error") {
        noteLeft(discussionId);  // not let in: asked again when next needed
        return;
    }
    xmpp_stanza_t* user = child(presence, "x", XmppNs::kMucUser);
    if (slash == std::string::npos || !user) {
        return;
    }
    std::string room = from.substr(0, slash), nick = from.substr(slash + 1);
    bool gone = attr(presence, "type") == "unavailable";
    bool self = false;
    for (xmpp_stanza_t* s = xmpp_stanza_get_children(user); s; s = xmpp_stanza_get_next(s)) {
        const char* name = xmpp_stanza_get_name(s);
        self |= name && std::string(name) == "status" && attr(s, "code") == "110";
    }
    if (gone) {
        m_occupants[room].erase(nick);
        if (self) {
            // Out of the room (removed, or it went): entered again when next needed.
            noteLeft(discussionId);
        }
        return;
    }
    std::string jid = attr(child(user, "item", nullptr), "jid");
    if (!jid.empty()) {
        m_occupants[room][nick] = jid.substr(0, jid.find('/'));
    }
}

std::string XmppRooms::occupant(const std::string& roomJid, const std::string& nick) const {
    auto room = m_occupants.find(roomJid);
    if (room == m_occupants.end()) {
        return {};
    }
    auto found = room->second.find(nick);
    return found == room->second.end() ? std::string() : found->second;
}

void XmppRooms::setAffiliations(const std::string& discussionId,
                                const std::vector<std::string>& memberIds,
                                const std::string& affiliation, ImDone success, ImFailure failure) {
    if (memberIds.empty()) {
        if (success) {
            success();
        }
        return;
    }
    // The server applies one item of an admin request: each member has his own.
    struct Answers {
        std::size_t left;
        bool refused = false;
        ImDone success;
        ImFailure failure;
    };
    auto answers = std::make_shared<Answers>(
        Answers{memberIds.size(), false, std::move(success), std::move(failure)});
    std::string room = roomJid(discussionId);
    std::string batch;
    for (const auto& member : memberIds) {
        std::string id = m_link.nextId('a');
        batch += affiliationRequest(id, room, affiliation, m_link.jidOf(member));
        m_link.expect(id, [answers](xmpp_stanza_t* answer) {
            answers->refused |= answer == nullptr;
            if (--answers->left > 0) {
                return;
            }
            if (answers->refused) {
                XmppLink::fail(answers->failure, ImError::Refused);
            } else if (answers->success) {
                answers->success();
            }
        });
    }
    m_link.sendRaw(batch);
}

void XmppRooms::invite(const std::string& discussionId, const std::vector<std::string>& memberIds,
                       const std::optional<std::string>& start) {
    // A chat message so that the server keeps it for a member who is offline, in
    // his archive, from which each of his devices learns where his membership
    // began: the room keeps no such date.
    std::string batch;
    for (const auto& member : memberIds) {
        batch += XmppStanzaWriter::invitation(m_link.nextId('i'), m_link.jidOf(member),
                                              discussionId, start);
    }
    m_link.sendRaw(batch);
}

void XmppRooms::addMembers(const std::string& discussionId,
                           const std::vector<std::string>& memberIds, ImDone success,
                           ImFailure failure) {
    if (!m_link.requireSignedIn(failure)) {
        return;
    }
    if (!isPlainId(discussionId) || memberIds.empty() ||
        !std::all_of(memberIds.begin(), memberIds.end(), isPlainId)) {
        XmppLink::fail(failure, ImError::InvalidArgument);
        return;
    }
    // Whose membership begins is what the room lists before: the ids asked for
    // may hold members already, whose reading must not move.
    auto known = m_link.store()->discussion(discussionId);
    askMembers(discussionId, known ? known->creatorId : std::string(),
               [this, discussionId, memberIds, success,
                failure](std::optional<std::vector<std::string>> before) {
                   if (!before) {
                       XmppLink::fail(failure, ImError::Refused);
                       return;
                   }
                   std::vector<std::string> joining;
                   for (const auto& id : memberIds) {
                       if (std::find(before->begin(), before->end(), id) == before->end() &&
                           std::find(joining.begin(), joining.end(), id) == joining.end()) {
                           joining.push_back(id);
                       }
                   }
                   setAffiliations(
                       discussionId, memberIds, "owner",
                       [this, discussionId, memberIds, joining, success] {
                           tellAdded(discussionId, memberIds, joining, success);
                       },
                       failure);
               });
}

void XmppRooms::tellAdded(const std::string& discussionId,
                          const std::vector<std::string>& memberIds,
                          const std::vector<std::string>& joining, ImDone success) {
    auto store = m_link.store();
    std::vector<std::string> told = memberIds;
    if (auto known = store->discussion(discussionId)) {
        for (const auto& id : memberIds) {
            if (!isMember(*known, id)) {
                known->memberIdList.push_back(id);
            }
        }
        store->saveDiscussion(*known);
        told = othersIn(*known);
    }
    std::vector<std::string> others;
    for (const auto& id : told) {
        if (std::find(joining.begin(), joining.end(), id) == joining.end()) {
            others.push_back(id);
        }
    }
    // The others learn of the new members. What its members wrote before is not
    // for the new ones: their membership begins at the archive's last item now
    // (unanswered: they read from where they know).
    std::string id = m_link.nextId('l');
    m_link.request(XmppStanzaWriter::lastInArchive(id, roomJid(discussionId)), id,
                   [this, discussionId, joining, others, success](xmpp_stanza_t* answer) {
                       xmpp_stanza_t* fin = child(answer, "fin", XmppNs::kMam);
                       std::optional<std::string> start;
                       if (answer) {
                           start = textOf(child(child(fin, "set", XmppNs::kRsm), "last", nullptr));
                       }
                       invite(discussionId, joining, start);
                       invite(discussionId, others);
                       if (success) {
                           success();
                       }
                   });
}

void XmppRooms::fetch(const std::string& discussionId, ImDiscussionSuccess success,
                      ImFailure failure) {
    auto store = m_link.store();
    if (!store) {
        XmppLink::fail(failure, ImError::NotConnected);
        return;
    }
    if (!isPlainId(discussionId)) {
        XmppLink::fail(failure, ImError::InvalidArgument);
        return;
    }
    // Signed in, the room's lists as they are now (no message carries them any
    // more); else what the store last learnt.
    if (m_link.signedIn()) {
        withCurrentMembers(discussionId, std::move(success), std::move(failure));
        return;
    }
    if (auto known = store->discussion(discussionId)) {
        if (success) {
            success(*known);
        }
        return;
    }
    XmppLink::fail(failure, ImError::NotConnected);
}

void XmppRooms::load(const std::string& discussionId, ImDiscussionSuccess success,
                     ImFailure failure) {
    std::string room = roomJid(discussionId);
    std::string infoId = m_link.nextId('q');
    m_link.request("<iq type='get' id='" + infoId + "' to='" + room + "'><query xmlns='" +
                       XmppNs::kDiscoInfo + "'/></iq>",
                   infoId, [this, discussionId, success, failure](xmpp_stanza_t* info) {
                       if (!info) {
                           XmppLink::fail(failure, ImError::NotFound);
                           return;
                       }
                       ImDiscussion discussion = discussionFromInfo(discussionId, info);
                       askMembers(
                           discussionId, discussion.creatorId,
                           [this, discussion, success,
                            failure](std::optional<std::vector<std::string>> members) mutable {
                               if (!members || std::find(members->begin(), members->end(),
                                                         m_link.memberId()) == members->end()) {
                                   XmppLink::fail(failure, ImError::NotMember);
                                   return;
                               }
                               discussion.memberIdList = std::move(*members);
                               keep(discussion);
                               if (success) {
                                   success(discussion);
                               }
                           });
                   });
}

void XmppRooms::askMembers(const std::string& discussionId, const std::string& creatorId,
                           MembersAnswer done) {
    // One list per affiliation (the server answers the first item of a request);
    // an owner other than the kit may have added someone as a plain member.
    static constexpr const char* kListed[] = {"owner", "admin", "member"};
    struct Answers {
        std::size_t left = std::size(kListed);
        bool refused = false;
        std::vector<std::string> members;
    };
    auto answers = std::make_shared<Answers>();
    std::string room = roomJid(discussionId);
    std::string batch;
    for (const char* affiliation : kListed) {
        std::string id = m_link.nextId('l');
        batch += "<iq type='get' id='" + id + "' to='" + room + "'><query xmlns='" +
                 XmppNs::kMucAdmin + "'><item affiliation='" + affiliation + "'/></query></iq>";
        m_link.expect(id, [this, answers, creatorId, done](xmpp_stanza_t* list) {
            answers->refused |= list == nullptr;
            for (const auto& jid :
                 XmppStanzaReader::itemJids(child(list, "query", XmppNs::kMucAdmin))) {
                std::string member = memberOf(jid, m_link.domain());
                if (!member.empty()) {
                    answers->members.push_back(member);
                }
            }
            if (--answers->left > 0) {
                return;
            }
            if (answers->refused) {
                done(std::nullopt);
                return;
            }
            // The creator first, then by id: the room keeps no order.
            auto& members = answers->members;
            std::sort(members.begin(), members.end());
            members.erase(std::unique(members.begin(), members.end()), members.end());
            auto creator = std::find(members.begin(), members.end(), creatorId);
            if (creator != members.end()) {
                std::rotate(members.begin(), creator, creator + 1);
            }
            done(std::move(members));
        });
    }
    m_link.sendRaw(batch);
}

void XmppRooms::withCurrentMembers(const std::string& discussionId, ImDiscussionSuccess success,
                                   ImFailure failure) {
    if (!m_link.requireSignedIn(failure)) {
        return;
    }
    auto [question, first] = m_memberQuestions.try_emplace(discussionId);
    if (!first) {
        question->second.waiting.push_back({std::move(success), std::move(failure)});
        return;
    }
    question->second.asked.push_back({std::move(success), std::move(failure)});
    askCurrentMembers(discussionId);
}

void XmppRooms::askCurrentMembers(const std::string& discussionId) {
    auto answer = [this, discussionId](std::optional<ImDiscussion> discussion, ImError error) {
        auto question = m_memberQuestions.find(discussionId);
        if (question == m_memberQuestions.end()) {
            return;
        }
        auto answered = std::move(question->second.asked);
        question->second.asked = std::move(question->second.waiting);
        question->second.waiting.clear();
        if (question->second.asked.empty()) {
            m_memberQuestions.erase(question);
        } else {
            askCurrentMembers(discussionId);
        }
        for (const auto& caller : answered) {
            if (!discussion) {
                XmppLink::fail(caller.failure, error);
            } else if (caller.success) {
                caller.success(*discussion);
            }
        }
    };
    auto store = m_link.store();
    auto known = store ? store->discussion(discussionId) : std::nullopt;
    if (!known) {
        load(
            discussionId, [answer](const ImDiscussion& found) { answer(found, {}); },
            [answer](ImError error) { answer(std::nullopt, error); });
        return;
    }
    askMembers(discussionId, known->creatorId,
               [this, store, discussion = *known,
                answer](std::optional<std::vector<std::string>> members) mutable {
                   if (!members) {
                       answer(std::nullopt,
                              m_link.signedIn() ? ImError::NotMember : ImError::NotConnected);
                       return;
                   }
                   if (discussion.memberIdList != *members) {
                       discussion.memberIdList = std::move(*members);
                       store->saveDiscussion(discussion);
                   }
                   answer(discussion, {});
               });
}

void XmppRooms::keep(const ImDiscussion& discussion) {
    auto store = m_link.store();
    if (!store) {
        return;
    }
    store->saveDiscussion(discussion);
    store->ensureConversation(ImConversationType::Discussion, discussion.discussionId,
                              discussion.discussionName);
    if (m_changed) {
        m_changed();
    }
}

void XmppRooms::quit(const std::string& discussionId, ImDone success, ImFailure failure) {
    if (!m_link.requireSignedIn(failure)) {
        return;
    }
    if (!isPlainId(discussionId)) {
        XmppLink::fail(failure, ImError::InvalidArgument);
        return;
    }
    auto forget = [this, discussionId, success] {
        if (m_entered.count(discussionId)) {
            m_link.sendRaw(XmppStanzaWriter::leaveRoom(roomJid(discussionId), m_nick));
        }
        noteLeft(discussionId);
        auto store = m_link.store();
        if (auto known = store->discussion(discussionId)) {
            invite(discussionId, othersIn(*known));  // they ask the room again
        }
        store->removeDiscussion(discussionId);
        store->removeConversation(ImConversationType::Discussion, discussionId);
        if (m_changed) {
            m_changed();
        }
        if (success) {
            success();
        }
    };
    std::string room = roomJid(discussionId);
    std::string id = m_link.nextId('x');
    m_link.request(affiliationRequest(id, room, "none", m_link.jidOf(m_link.memberId())), id,
                   [this, room, forget, failure](xmpp_stanza_t* answer) {
                       if (answer) {
                           forget();
                           return;
                       }
                       // The last member cannot leave a room: it goes with him.
                       std::string destroyId = m_link.nextId('x');
                       m_link.request("<iq type='set' id='" + destroyId + "' to='" + room +
                                          "'><query xmlns='" + XmppNs::kMucOwner +
                                          "'><destroy/></query></iq>",
                                      destroyId, [forget, failure](xmpp_stanza_t* destroyed) {
                                          if (!destroyed) {
                                              XmppLink::fail(failure, ImError::Refused);
                                              return;
                                          }
                                          forget();
                                      });
                   });
}
