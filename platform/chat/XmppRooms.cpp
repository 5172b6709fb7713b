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

// Persistent, members-only, named, with its creator in the description. Its
// members may add members (the room makes whom a member invites one) and only
// its owner sets its subject.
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
           formField("{http://prosody.im/protocol/muc}roomconfig_allowmemberinvites", "1") +
           formField("muc#roomconfig_changesubject", "0") +
           formField("muc#roomconfig_whois", "anyone") + "</x></query></iq>";
}

std::string destroyRequest(const std::string& id, const std::string& room) {
    return "<iq type='set' id='" + id + "' to='" + room + "'><query xmlns='" + XmppNs::kMucOwner +
           "'><destroy/></query></iq>";
}

std::string affiliationRequest(const std::string& id, const std::string& room,
                               const std::string& affiliation, const std::string& jid) {
    return "<iq type='set' id='" + id + "' to='" + room + "'><query xmlns='" + XmppNs::kMucAdmin +
           "'><item affiliation='" + affiliation + "' jid='" + jid + "'/></query></iq>";
}

// A members-only room answers it with registration-required to one it does
// not list, and with forbidden to one it banned.
std::string registrationQuery(const std::string& id, const std::string& room) {
    return "<iq type='get' id='" + id + "' to='" + room + "'><query xmlns='" + XmppNs::kRegister +
           "'/></iq>";
}

// Registers the member with the room under the nickname (XEP-0077): the room
// keeps it for as long as he stays affiliated.
std::string registration(const std::string& id, const std::string& room, const std::string& nick) {
    return "<iq type='set' id='" + id + "' to='" + room + "'><query xmlns='" + XmppNs::kRegister +
           "'><x xmlns='" + XmppNs::kDataForm + "' type='submit'>" +
           formField("FORM_TYPE", "http://jabber.org/protocol/muc#register") +
           formField("muc#register_roomnick", nick) + "</x></query></iq>";
}

std::string infoRequest(const std::string& id, const std::string& room) {
    return "<iq type='get' id='" + id + "' to='" + room + "'><query xmlns='" + XmppNs::kDiscoInfo +
           "'/></iq>";
}

// Whether a room's <x/> of a presence or notice carries the status code.
bool hasStatus(xmpp_stanza_t* user, const char* code) {
    for (xmpp_stanza_t* s = user ? xmpp_stanza_get_children(user) : nullptr; s;
         s = xmpp_stanza_get_next(s)) {
        const char* name = xmpp_stanza_get_name(s);
        if (name && std::string(name) == "status" && attr(s, "code") == code) {
            return true;
        }
    }
    return false;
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
        // The maker owns the room; the others are its members, who may do what
        // the screens offer (write, add members, quit) and no more.
        setAffiliations(
            discussion.discussionId, others, "member",
            [this, discussion, room, others, success] {
                // The creator stays in the room he made; the others' membership
                // begins with it. His own began with its making.
                m_entered.insert(discussion.discussionId);
                m_link.sendRaw(
                    registration(m_link.nextId('g'), room, "made." + XmppLink::randomHex(20)));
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
    m_link.expect(joinKey(room), room,
                  [this, room, discussion, configured, failure](xmpp_stanza_t* joined) mutable {
                      if (!joined) {
                          XmppLink::fail(failure, ImError::Refused);
                          return;
                      }
                      std::string id = m_link.nextId('c');
                      m_link.request(roomConfiguration(id, room, discussion), id, room,
                                     std::move(configured));
                  });
    m_link.sendRaw(XmppStanzaWriter::joinRoom(room, m_nick));
}

void XmppRooms::reset() {
    m_entered.clear();
    m_occupants.clear();
    m_refreshing.clear();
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
    // Its name as it is now, in case it changed while the member was not in it.
    std::string room = roomJid(discussionId), infoId = m_link.nextId('q');
    m_link.expect(infoId, room, [this, discussionId](xmpp_stanza_t* info) {
        if (info) {
            rename(discussionId, discussionFromInfo(discussionId, info).discussionName);
        }
    });
    return XmppStanzaWriter::joinRoom(room, m_nick) + infoRequest(infoId, room);
}

void XmppRooms::noteMessage(xmpp_stanza_t* message) {
    std::string from = attr(message, "from");
    if (attr(message, "type") != "groupchat" || from.find('/') != std::string::npos) {
        return;
    }
    std::string discussionId = memberOf(from, "conference." + m_link.domain());
    // The room's configuration changed: its name may have.
    if (!discussionId.empty() && hasStatus(child(message, "x", XmppNs::kMucUser), "104")) {
        refreshInfo(discussionId);
    }
}

void XmppRooms::refreshInfo(const std::string& discussionId) {
    if (!m_refreshing.insert(discussionId).second) {
        return;  // one question at a time: its answer is newer than the notice
    }
    std::string id = m_link.nextId('q'), room = roomJid(discussionId);
    m_link.request(infoRequest(id, room), id, room, [this, discussionId](xmpp_stanza_t* info) {
        m_refreshing.erase(discussionId);
        if (info) {
            rename(discussionId, discussionFromInfo(discussionId, info).discussionName);
        }
    });
}

void XmppRooms::rename(const std::string& discussionId, const std::string& name) {
    auto store = m_link.store();
    auto known = store ? store->discussion(discussionId) : std::nullopt;
    if (!known || name.empty() || known->discussionName == name) {
        return;
    }
    known->discussionName = name;
    store->saveDiscussion(*known);
    store->setTitle(ImConversationType::Discussion, discussionId, name);
    if (m_changed) {
        m_changed();
    }
}

void XmppRooms::end(const std::string& discussionId) {
    m_entered.erase(discussionId);
    auto known = dropUnlessQuitting(discussionId, true);
    if (known && m_ended) {
        m_ended(*known);
    }
}

void XmppRooms::out(const std::string& discussionId) {
    noteLeft(discussionId);
    dropUnlessQuitting(discussionId, false);
}

std::optional<ImDiscussion> XmppRooms::dropUnlessQuitting(const std::string& discussionId,
                                                          bool ended) {
    auto store = m_link.store();
    auto known = store ? store->discussion(discussionId) : std::nullopt;
    if (!known || m_quitting.count(discussionId)) {
        return std::nullopt;  // not his, or he is leaving it himself
    }
    if (ended) {
        store->endDiscussion(discussionId);
    }
    forget(discussionId);
    return known;
}

void XmppRooms::forget(const std::string& discussionId) {
    auto store = m_link.store();
    store->removeDiscussion(discussionId);
    store->removeConversation(ImConversationType::Discussion, discussionId);
    if (m_changed) {
        m_changed();
    }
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
        // A room destroyed leaves a tombstone that answers "gone"; one that is not
        // there at all (nor being made) "item-not-found". A members-only room
        // lets in no one it does not list, nor one it banned.
        std::string condition = XmppStanzaReader::errorCondition(presence);
        if (condition == "gone" || condition == "item-not-found") {
            end(discussionId);
        } else if (condition == "registration-required" || condition == "forbidden") {
            out(discussionId);
        }
        return;
    }
    xmpp_stanza_t* user = child(presence, "x", XmppNs::kMucUser);
    if (slash == std::string::npos || !user) {
        return;
    }
    std::string room = from.substr(0, slash), nick = from.substr(slash + 1);
    bool gone = attr(presence, "type") == "unavailable";
    bool self = hasStatus(user, "110");
    if (gone) {
        m_occupants[room].erase(nick);
        if (self && (hasStatus(user, "321") || hasStatus(user, "301"))) {
            // His affiliation went (he left on another device, or was removed or
            // banned): out of the discussion.
            out(discussionId);
        } else if (self) {
            // Out of the room (kicked, or it went): entered again when next needed.
            noteLeft(discussionId);
        }
        // Only the room writes its <x/>: it was destroyed (XEP-0045 10.9).
        if (child(user, "destroy", nullptr)) {
            end(discussionId);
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
        m_link.expect(id, room, [answers](xmpp_stanza_t* answer) {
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

void XmppRooms::membershipBegins(const std::string& discussionId, const std::string& invitationId,
                                 Begins done) {
    std::string id = m_link.nextId('g');
    std::string room = roomJid(discussionId);
    m_link.request(registrationQuery(id, room), id, room,
                   [invitationId, done](xmpp_stanza_t* answer) {
                       if (!answer) {
                           done(std::nullopt);
                           return;
                       }
                       // Out of the room since his last registration, or never
                       // registered: this invitation begins his membership.
                       xmpp_stanza_t* query = child(answer, "query", XmppNs::kRegister);
                       done(!child(query, "registered", nullptr) ||
                            textOf(child(query, "username", nullptr)) == invitationId);
                   });
}

void XmppRooms::registerMembership(const std::string& discussionId,
                                   const std::string& invitationId) {
    m_link.sendRaw(registration(m_link.nextId('g'), roomJid(discussionId), invitationId));
}

void XmppRooms::archiveHas(const std::string& discussionId, const std::string& archiveId,
                           std::function<void(bool)> done) {
    if (archiveId.empty()) {
        done(true);
        return;
    }
    // An id the archive does not hold is answered item-not-found.
    std::string id = m_link.nextId('l');
    std::string room = roomJid(discussionId);
    m_link.request(XmppStanzaWriter::archiveQuery(id, archiveId, 1, room), id, room,
                   [done](xmpp_stanza_t* answer) { done(answer != nullptr); });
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
    askMembers(
        discussionId, known ? known->creatorId : std::string(),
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
            // What its members wrote before is not for the new ones: their
            // membership begins at the archive's last item now (unanswered: they
            // read from where they know). They learn it (each device of theirs,
            // from their archive) before the room lets them in: whatever of
            // theirs asks the room then reads it from there.
            std::string id = m_link.nextId('l');
            std::string room = roomJid(discussionId);
            m_link.request(
                XmppStanzaWriter::lastInArchive(id, room), id, room,
                [this, discussionId, memberIds, joining, success, failure](xmpp_stanza_t* answer) {
                    std::optional<std::string> start;
                    if (answer) {
                        xmpp_stanza_t* fin = child(answer, "fin", XmppNs::kMam);
                        start = textOf(child(child(fin, "set", XmppNs::kRsm), "last", nullptr));
                    }
                    invite(discussionId, joining, start);
                    admit(
                        discussionId, joining, start,
                        [this, discussionId, memberIds, joining, success] {
                            tellAdded(discussionId, memberIds, joining, success);
                        },
                        failure);
                });
        });
}

void XmppRooms::admit(const std::string& discussionId, const std::vector<std::string>& joining,
                      const std::optional<std::string>& start, ImDone success, ImFailure failure) {
    // Any member adds members as the room lets its members: he invites them
    // (XEP-0045 mediated invitations) and the room, judging him a member, makes
    // them members. Its lists, asked right after, tell what it did.
    std::string room = roomJid(discussionId), batch;
    for (const auto& member : joining) {
        batch += XmppStanzaWriter::roomInvitation(room, m_link.jidOf(member), start);
    }
    m_link.sendRaw(batch);
    auto known = m_link.store()->discussion(discussionId);
    askMembers(discussionId, known ? known->creatorId : std::string(),
               [joining, success, failure](std::optional<std::vector<std::string>> members) {
                   if (!members ||
                       !std::all_of(joining.begin(), joining.end(), [&](const std::string& id) {
                           return std::find(members->begin(), members->end(), id) != members->end();
                       })) {
                       XmppLink::fail(failure, ImError::Refused);
                   } else if (success) {
                       success();
                   }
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
    // The others learn of the new members.
    std::vector<std::string> others;
    for (const auto& id : told) {
        if (std::find(joining.begin(), joining.end(), id) == joining.end()) {
            others.push_back(id);
        }
    }
    invite(discussionId, others);
    if (success) {
        success();
    }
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
                   infoId, room, [this, discussionId, success, failure](xmpp_stanza_t* info) {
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

void XmppRooms::askAffiliations(const std::string& discussionId, AffiliationsAnswer done) {
    // One list per affiliation (the server answers the first item of a request);
    // an owner other than the kit may have added someone as an admin.
    static constexpr const char* kListed[] = {"owner", "admin", "member"};
    struct Answers {
        std::size_t left = std::size(kListed);
        bool refused = false;
        Affiliations lists;
    };
    auto answers = std::make_shared<Answers>();
    std::string room = roomJid(discussionId);
    std::string batch;
    for (const char* affiliation : kListed) {
        std::string id = m_link.nextId('l');
        batch += "<iq type='get' id='" + id + "' to='" + room + "'><query xmlns='" +
                 XmppNs::kMucAdmin + "'><item affiliation='" + affiliation + "'/></query></iq>";
        m_link.expect(id, room, [this, answers, affiliation, done](xmpp_stanza_t* list) {
            answers->refused |= list == nullptr;
            auto& members = answers->lists[affiliation];
            for (const auto& jid :
                 XmppStanzaReader::itemJids(child(list, "query", XmppNs::kMucAdmin))) {
                std::string member = memberOf(jid, m_link.domain());
                if (!member.empty()) {
                    members.push_back(member);
                }
            }
            // By id: the room keeps no order.
            std::sort(members.begin(), members.end());
            members.erase(std::unique(members.begin(), members.end()), members.end());
            if (--answers->left > 0) {
                return;
            }
            if (answers->refused) {
                done(std::nullopt);
            } else {
                done(std::move(answers->lists));
            }
        });
    }
    m_link.sendRaw(batch);
}

void XmppRooms::askMembers(const std::string& discussionId, const std::string& creatorId,
                           MembersAnswer done) {
    askAffiliations(discussionId, [creatorId, done](std::optional<Affiliations> lists) {
        if (!lists) {
            done(std::nullopt);
            return;
        }
        // The creator first, then by id.
        std::vector<std::string> members;
        for (const auto& [affiliation, ids] : *lists) {
            members.insert(members.end(), ids.begin(), ids.end());
        }
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        auto creator = std::find(members.begin(), members.end(), creatorId);
        if (creator != members.end()) {
            std::rotate(members.begin(), creator, creator + 1);
        }
        done(std::move(members));
    });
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
    store->setTitle(ImConversationType::Discussion, discussion.discussionId,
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
    // Kept until he is out: a leave the app stops in is finished at the next
    // sign-in.
    if (auto store = m_link.store()) {
        store->setQuitting(discussionId, true);
    }
    startQuit(discussionId, std::move(success), std::move(failure), false);
}

void XmppRooms::resumeQuits() {
    auto store = m_link.store();
    for (const auto& id : store ? store->quittingDiscussions() : std::vector<std::string>{}) {
        if (!m_quitting.count(id)) {
            startQuit(id, nullptr, nullptr, true);
        }
    }
}

void XmppRooms::startQuit(const std::string& discussionId, ImDone success, ImFailure failure,
                          bool resumed) {
    // While he leaves, the room going with him is no news to him.
    m_quitting.insert(discussionId);
    auto quit = std::make_shared<Quit>();
    quit->discussionId = discussionId;
    quit->left = [this, discussionId, success] {
        m_quitting.erase(discussionId);
        if (m_entered.count(discussionId)) {
            m_link.sendRaw(XmppStanzaWriter::leaveRoom(roomJid(discussionId), m_nick));
        }
        noteLeft(discussionId);
        if (auto known = m_link.store()->discussion(discussionId)) {
            invite(discussionId, othersIn(*known));  // they ask the room again
        }
        forget(discussionId);
        if (success) {
            success();
        }
    };
    quit->refused = [this, discussionId, failure, resumed] {
        m_quitting.erase(discussionId);
        // Still his once the room said no; a leave resumed without an answer is
        // tried again at the next sign-in.
        if (!resumed || m_link.answering()) {
            if (auto store = m_link.store()) {
                store->setQuitting(discussionId, false);
            }
        }
        XmppLink::fail(failure, ImError::Refused);
    };
    quitStep(quit);
}

bool XmppRooms::isOutAnswer(const std::string& condition) {
    // Not let in as he has no affiliation (or is banned), or no room at all.
    return condition == "registration-required" || condition == "forbidden" ||
           condition == "gone" || condition == "item-not-found";
}

// Each step reads back what the room holds now: another device, another client
// or another member leaving at the same moment may have changed it since.
void XmppRooms::quitStep(const std::shared_ptr<Quit>& quit) {
    if (++quit->steps > kQuitSteps) {
        quit->refused();
        return;
    }
    askAffiliations(quit->discussionId, [this, quit](std::optional<Affiliations> lists) {
        if (lists) {
            leave(quit, *lists);
        } else if (m_link.answering()) {
            unregister(quit);  // not let read them: out already, unless a member still
        } else {
            quit->refused();
        }
    });
}

void XmppRooms::unregister(const std::shared_ptr<Quit>& quit) {
    // A member gives up his membership himself (XEP-0077 on the room); an
    // owner's stays, so he is asked again.
    std::string id = m_link.nextId('x');
    std::string room = roomJid(quit->discussionId);
    m_link.request("<iq type='set' id='" + id + "' to='" + room + "'><query xmlns='" +
                       XmppNs::kRegister + "'><remove/></query></iq>",
                   id, room, [this, quit](xmpp_stanza_t* answer) {
                       if (answer) {
                           confirmOut(quit);
                       } else if (isOutAnswer(m_link.answerError())) {
                           quit->left();
                       } else {
                           quit->refused();
                       }
                   });
}

void XmppRooms::confirmOut(const std::shared_ptr<Quit>& quit) {
    // The room answers a registration question from one it does not list with
    // registration-required: he is out. Listed still (a hand-over made him an
    // owner meanwhile), he goes on leaving as one.
    std::string id = m_link.nextId('x');
    std::string room = roomJid(quit->discussionId);
    m_link.request(registrationQuery(id, room), id, room, [this, quit](xmpp_stanza_t* answer) {
        if (answer) {
            quitStep(quit);
        } else if (isOutAnswer(m_link.answerError())) {
            quit->left();
        } else {
            quit->refused();
        }
    });
}

void XmppRooms::leave(const std::shared_ptr<Quit>& quit, Affiliations& lists) {
    std::string self = m_link.memberId(), room = roomJid(quit->discussionId);
    auto listed = [&](const char* affiliation) {
        const auto& ids = lists[affiliation];
        return std::find(ids.begin(), ids.end(), self) != ids.end();
    };
    if (!listed("owner")) {
        if (!listed("admin") && !listed("member")) {
            quit->left();  // out already
        } else {
            unregister(quit);
        }
        return;
    }
    // A refusal of a step is read back too: an owner left meanwhile (the last
    // owner may not give up his affiliation) or the room changed hands.
    auto thenReadBack = [this, quit](xmpp_stanza_t* answer) {
        if (answer) {
            confirmOut(quit);
        } else if (m_link.answering()) {
            quitStep(quit);
        } else {
            quit->refused();
        }
    };
    if (lists["owner"].size() > 1) {
        std::string id = m_link.nextId('x');
        m_link.request(affiliationRequest(id, room, "none", m_link.jidOf(self)), id, room,
                       thenReadBack);
        return;
    }
    // The room keeps an owner: the last one hands it on to another member, and
    // the last member ends it.
    std::vector<std::string> others = lists["admin"];
    others.insert(others.end(), lists["member"].begin(), lists["member"].end());
    if (!others.empty()) {
        handOver(quit, others.front());
        return;
    }
    std::string id = m_link.nextId('x');
    m_link.request(destroyRequest(id, room), id, room, [this, quit](xmpp_stanza_t* answer) {
        if (answer || m_link.answerError() == "gone" || m_link.answerError() == "item-not-found") {
            quit->left();
        } else if (m_link.answering()) {
            quitStep(quit);  // someone came in meanwhile, or the room changed hands
        } else {
            quit->refused();
        }
    });
}

void XmppRooms::handOver(const std::shared_ptr<Quit>& quit, const std::string& heir) {
    // The heir may be leaving at this very moment: the room handles the lists'
    // questions and the grant in one write, one after the other, so what they
    // answer is what the grant found. One who had left is not kept as an owner
    // (the grant alone would make him one again).
    struct Answers {
        std::size_t left = 3;
        bool listed = false;
        bool granted = false;
    };
    auto answers = std::make_shared<Answers>();
    std::string room = roomJid(quit->discussionId), heirJid = m_link.jidOf(heir), batch;
    auto answered = [this, quit, answers, room, heirJid] {
        if (--answers->left > 0) {
            return;
        }
        if (!answers->granted || answers->listed) {
            quitStep(quit);  // two owners now: he gives up his own
            return;
        }
        std::string undo = m_link.nextId('a');
        m_link.request(affiliationRequest(undo, room, "none", heirJid), undo, room,
                       [this, quit](xmpp_stanza_t*) { quitStep(quit); });
    };
    for (const char* affiliation : {"admin", "member"}) {
        std::string id = m_link.nextId('l');
        batch += "<iq type='get' id='" + id + "' to='" + room + "'><query xmlns='" +
                 XmppNs::kMucAdmin + "'><item affiliation='" + affiliation + "'/></query></iq>";
        m_link.expect(id, room, [this, answers, heir, answered](xmpp_stanza_t* list) {
            for (const auto& jid :
                 XmppStanzaReader::itemJids(child(list, "query", XmppNs::kMucAdmin))) {
                answers->listed |= memberOf(jid, m_link.domain()) == heir;
            }
            answered();
        });
    }
    std::string id = m_link.nextId('a');
    batch += affiliationRequest(id, room, "owner", heirJid);
    m_link.expect(id, room, [answers, answered](xmpp_stanza_t* answer) {
        answers->granted = answer != nullptr;
        answered();
    });
    m_link.sendRaw(batch);
}
