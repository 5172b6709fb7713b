#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/ImTypes.h"

struct _xmpp_stanza_t;

// Reading of the stanzas the chat kit receives. Everything in a stanza is
// untrusted: the reader checks it and returns only what the kit may keep.
namespace XmppStanzaReader {

// Member ids and discussion ids become XMPP local parts and file names: a plain
// alphabet keeps them both safe.
bool isPlainId(const std::string& id);
// An origin id (XEP-0359) the kit keeps and sends again: the sender's own
// opaque text (any characters but control ones), bounded in length.
bool isOriginId(const std::string& id);
// "node@domain/resource" -> node, when domain is ours and node a plain id.
std::string memberOf(const std::string& jid, const std::string& domain);
// Whether a stanza from `from` comes from the address another was sent to:
// `to` itself, or for one sent to the member's own account (`to` empty or his
// bare JID, ownJid) the server answering for it, which writes no from or that
// JID. Addresses compare as the server prepares them (case folded but for the
// resource). An answer or a bounce counts only from there: ids are no secret.
bool cameFrom(const std::string& from, const std::string& to, const std::string& ownJid);
// XEP-0082 "2026-12-13T01:02:03Z" (fractions and zones other than Z ignored); 0
// when unreadable or before 1970.
double parseStamp(const std::string& stamp);
// Seconds since 1970 as XEP-0082 "2026-12-13T01:02:03Z".
std::string formatStamp(double seconds);

std::string attr(_xmpp_stanza_t* stanza, const char* name);
std::string textOf(_xmpp_stanza_t* stanza);
_xmpp_stanza_t* child(_xmpp_stanza_t* stanza, const char* name, const char* ns);
// The "jid" of each <item/> in a list (a room's members, the blocking list).
std::vector<std::string> itemJids(_xmpp_stanza_t* list);
// The defined condition of an error stanza ("forbidden", "registration-required";
// empty: none).
std::string errorCondition(_xmpp_stanza_t* stanza);

// Who is reading: the signed-in member on the server's domain, and the id of the
// archive query in progress (empty: none).
struct Reader {
    std::string domain;
    std::string self;
    std::string archiveQueryId;
    // Whose archive answers it: the member's own (empty) or a room's (its JID).
    std::string archiveFrom;
    // The member a room's occupant is, as the room told in his presence (empty:
    // not known).
    std::function<std::string(const std::string& roomJid, const std::string& nick)> occupant;
};

// A chat message as the store keeps it: from another member, or one the member
// sent (from another device, or read back from the archive).
struct Incoming {
    // The member the server names as the sender, never what the message claims.
    std::string sender;
    // Sent by the member himself: to this member (empty for a discussion).
    bool own = false;
    std::string recipient;
    // Set: the sender asks to look this discussion up; nothing else is kept.
    std::string invitation;
    // Its id in the member's archive, the same on every device of his (empty:
    // not known).
    std::string invitationId;
    // What the invitation claims of where the member's membership begins: after
    // this archive id of the room (empty: from its start). Only a claim: the
    // kit checks it with the room before it moves any reading.
    std::optional<std::string> membershipStart;
    // The room's own invitation: the membership it begins, unless the claim
    // holds, begins at the time the member's server archived it (its stamp,
    // from the archive), the same on every device; live, it is read from the
    // archive for that.
    bool fromRoom = false;
    std::string membershipSince;  // XEP-0082, whole seconds; empty: not known
    // Empty: a private message; else the discussion whose room passed it on.
    std::string discussionId;
    // An own message's origin id (empty: none).
    std::string originId;
    std::string text;
    std::string voiceBytes;  // a checked AMR file
    int voiceDuration = 0;
    // The archive's stamp of a message read from there; 0 for one that came
    // live (it arrived now: what the sender wrote of its time is his claim).
    double sentTime = 0;
    // The same message delivered twice has one: "<sender>/<origin-id>", else
    // "<sender>#<archive id>"; empty when it has neither.
    std::string remoteId;
    // Where the message is in its archive (empty: not known): the member's own,
    // or its discussion's room's for a discussion message.
    std::string archiveId;
    std::optional<ImUserInfo> senderInfo;
};

// What a message stanza holds for the kit.
struct Read {
    // From the archive query in progress: the result's archive id, set also when
    // there is nothing to keep (the member's own messages).
    std::optional<std::string> archiveResult;
    // An error answer to the stanza with this id.
    std::optional<std::string> errorFor;
    std::optional<Incoming> incoming;
};

Read readMessage(_xmpp_stanza_t* stanza, const Reader& reader);

}  // namespace XmppStanzaReader
