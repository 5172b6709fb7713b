#include "platform/chat/XmppStanzaReader.h"

#include <strophe.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/chat/AmrAudio.h"
#include "platform/chat/XmppNamespaces.h"

namespace XmppStanzaReader {

namespace {

using XmppNs::kDelay;
using XmppNs::kForward;
using XmppNs::kKit;
using XmppNs::kMam;
using XmppNs::kStanzaId;
// Ids longer than this are no one's: the store keeps no more of them.
constexpr std::size_t kMaxIdBytes = 256;

std::string unbase64(xmpp_stanza_t* stanza, const std::string& text) {
    unsigned char* decoded = nullptr;
    size_t length = 0;
    xmpp_ctx_t* ctx = xmpp_stanza_get_context(stanza);
    xmpp_base64_decode_bin(ctx, text.data(), text.size(), &decoded, &length);
    if (!decoded) {
        return {};
    }
    std::string out(reinterpret_cast<const char*>(decoded), length);
    xmpp_free(ctx, decoded);
    return out;
}

bool isName(xmpp_stanza_t* stanza, const char* name) {
    const char* own = xmpp_stanza_get_name(stanza);
    return own && std::strcmp(own, name) == 0;
}

// The stanza-id the member's own server put on the message (XEP-0359); others
// are claims of the sender. A server that does not strip a forged one in the
// member's name puts its own after it: the last one counts.
std::string archiveIdOf(xmpp_stanza_t* message, const std::string& ownJid) {
    std::string id;
    for (xmpp_stanza_t* s = xmpp_stanza_get_children(message); s; s = xmpp_stanza_get_next(s)) {
        if (isName(s, "stanza-id") && attr(s, "xmlns") == kStanzaId && attr(s, "by") == ownJid) {
            id = attr(s, "id");
        }
    }
    return id.size() <= kMaxIdBytes ? id : std::string();
}

// Without the sender's origin-id a message is known by the id the member's own
// server gave it: the same on every copy (live, offline, archived), unlike a
// client's stanza ids, which many clients start again each session.
void keyByArchiveId(Incoming& incoming) {
    if (incoming.remoteId.empty() && !incoming.archiveId.empty()) {
        incoming.remoteId = incoming.sender + "#" + incoming.archiveId;
    }
}

// A text or voice message's content and ids; false when it has none. Its time is
// the server's: whatever delay the sender put in is his claim.
bool readContent(xmpp_stanza_t* stanza, Incoming& incoming) {
    xmpp_stanza_t* kit = child(stanza, "x", kKit);
    if (xmpp_stanza_t* voice = child(stanza, "voice", kKit)) {
        std::string bytes = unbase64(stanza, textOf(voice));
        auto info = AmrAudio::inspect(bytes);
        if (!info || info->frames > AmrAudio::kMaxSeconds * AmrAudio::kFramesPerSecond) {
            return false;
        }
        incoming.voiceBytes = std::move(bytes);
        incoming.voiceDuration = info->durationSeconds;
    } else {
        incoming.text = textOf(child(stanza, "body", nullptr));
        if (incoming.text.empty()) {
            return false;
        }
    }
    std::string originId = attr(child(stanza, "origin-id", kStanzaId), "id");
    if (isOriginId(originId)) {
        incoming.remoteId = incoming.sender + "/" + originId;
        if (incoming.own) {
            incoming.originId = originId;
        }
    }
    if (xmpp_stanza_t* info = child(kit, "sender", nullptr)) {
        incoming.senderInfo =
            ImUserInfo{incoming.sender, attr(info, "name"), attr(info, "portrait")};
    }
    return true;
}

// Two addresses as the server prepares them: the bare part case folded (plain
// ids are ASCII), the resource as it is.
bool sameAddress(const std::string& a, const std::string& b) {
    std::size_t bare = std::min(a.find('/'), a.size());
    if (a.size() != b.size() || bare != std::min(b.find('/'), b.size())) {
        return false;
    }
    auto folded = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i < bare ? folded(a[i]) != folded(b[i]) : a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// The real JID a room put on a message it archived, after whatever the sender
// wrote there himself.
std::string archivedRealJid(xmpp_stanza_t* message) {
    std::string jid;
    for (xmpp_stanza_t* s = xmpp_stanza_get_children(message); s; s = xmpp_stanza_get_next(s)) {
        if (isName(s, "x") && attr(s, "xmlns") == XmppNs::kMucUser) {
            jid = attr(child(s, "item", nullptr), "jid");
        }
    }
    return jid;
}

// A discussion's message as its room passed it on, from the member the room
// names (realJid), never what the message claims.
std::optional<Incoming> readGroupchat(xmpp_stanza_t* stanza, const Reader& reader,
                                      const std::string& realJid) {
    std::string from = attr(stanza, "from");
    if (attr(stanza, "type") != "groupchat" || from.find('/') == std::string::npos) {
        return std::nullopt;  // the room's own notices
    }
    Incoming incoming;
    incoming.discussionId = memberOf(from, "conference." + reader.domain);
    incoming.sender = memberOf(realJid, reader.domain);
    // A subject without a body changes the room's subject; with a body it is a
    // text that has a subject line.
    if (incoming.discussionId.empty() || incoming.sender.empty() ||
        (child(stanza, "subject", nullptr) && !child(stanza, "body", nullptr))) {
        return std::nullopt;
    }
    incoming.own = incoming.sender == reader.self;
    if (!readContent(stanza, incoming)) {
        return std::nullopt;
    }
    incoming.archiveId = archiveIdOf(stanza, from.substr(0, from.find('/')));
    return incoming;
}

// A room's own invitation (XEP-0045, mediated): whoever added the member, on any
// client, tells him through the room, which names who invited him.
std::optional<Incoming> readRoomInvitation(xmpp_stanza_t* stanza, const Reader& reader) {
    std::string from = attr(stanza, "from");
    xmpp_stanza_t* invite = child(child(stanza, "x", XmppNs::kMucUser), "invite", nullptr);
    std::string discussionId = memberOf(from, "conference." + reader.domain);
    if (!invite || discussionId.empty() || from.find('/') != std::string::npos) {
        return std::nullopt;
    }
    Incoming incoming;
    incoming.sender = memberOf(attr(invite, "from"), reader.domain);
    if (incoming.sender.empty() || incoming.sender == reader.self) {
        return std::nullopt;
    }
    incoming.invitation = discussionId;
    incoming.fromRoom = true;
    incoming.archiveId = archiveIdOf(stanza, reader.self + "@" + reader.domain);
    incoming.invitationId = incoming.archiveId;
    // An adder's kit tells where the membership begins in the invitation the
    // room passes on as well.
    xmpp_stanza_t* kit = child(stanza, "x", kKit);
    const char* start = kit ? xmpp_stanza_get_attribute(kit, "start") : nullptr;
    if (start && std::strlen(start) <= kMaxIdBytes) {
        incoming.membershipStart = start;
    }
    return incoming;
}

std::optional<Incoming> readChat(xmpp_stanza_t* stanza, const Reader& reader) {
    std::string type = attr(stanza, "type");
    if (type == "groupchat" || type == "headline" || type == "error") {
        return std::nullopt;
    }
    Incoming incoming;
    incoming.sender = memberOf(attr(stanza, "from"), reader.domain);
    if (incoming.sender.empty()) {
        return readRoomInvitation(stanza, reader);
    }
    if (incoming.sender == reader.self) {
        // What the member sent, as his server archived or copied it: to a member
        // of this server other than himself.
        incoming.own = true;
        incoming.recipient = memberOf(attr(stanza, "to"), reader.domain);
        if (incoming.recipient.empty() || incoming.recipient == reader.self) {
            return std::nullopt;
        }
    }
    xmpp_stanza_t* kit = child(stanza, "x", kKit);
    std::string invitation = attr(kit, "invite");
    if (!invitation.empty()) {
        if (!isPlainId(invitation)) {
            return std::nullopt;
        }
        incoming.invitation = invitation;
        incoming.invitationId = archiveIdOf(stanza, reader.self + "@" + reader.domain);
        // Only an invitation to the member tells where his membership begins; one
        // he sent tells where another's does.
        const char* start = xmpp_stanza_get_attribute(kit, "start");
        if (start && !incoming.own && std::strlen(start) <= kMaxIdBytes) {
            incoming.membershipStart = start;
        }
        return incoming;
    }
    // A discussion's messages come from its room only: the room judged the sender
    // a member when he sent it.
    if (!attr(kit, "discussion").empty() || !readContent(stanza, incoming)) {
        return std::nullopt;
    }
    incoming.archiveId = archiveIdOf(stanza, reader.self + "@" + reader.domain);
    return incoming;
}

}  // namespace

bool isPlainId(const std::string& id) {
    if (id.empty() || id.size() > 64) {
        return false;
    }
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '_' || c == '-' || c == '.';
    });
}

bool isOriginId(const std::string& id) {
    // Opaque to the kit: any text an attribute holds back unchanged, within the
    // length the store keeps of an id.
    return !id.empty() && id.size() <= kMaxIdBytes &&
           std::none_of(id.begin(), id.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string memberOf(const std::string& jid, const std::string& domain) {
    std::string bare = jid.substr(0, jid.find('/'));
    auto at = bare.find('@');
    if (at == std::string::npos || bare.substr(at + 1) != domain) {
        return {};
    }
    std::string node = bare.substr(0, at);
    return isPlainId(node) ? node : std::string();
}

bool cameFrom(const std::string& from, const std::string& to, const std::string& ownJid) {
    if (to.empty() || sameAddress(to, ownJid)) {
        return from.empty() || sameAddress(from, ownJid);
    }
    return sameAddress(from, to);
}

double parseStamp(const std::string& stamp) {
    std::tm tm{};
    if (stamp.size() < 19 || !strptime(stamp.c_str(), "%Y-%m-%dT%H:%M:%S", &tm)) {
        return 0;
    }
    // Before 1970 is no time a message was sent.
    return std::max(0.0, static_cast<double>(timegm(&tm)));
}

std::string formatStamp(double seconds) {
    std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm tm{};
    char text[32] = {};
    if (!gmtime_r(&whole, &tm) || !std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm)) {
        return {};
    }
    return text;
}

std::string attr(xmpp_stanza_t* stanza, const char* name) {
    const char* value = stanza ? xmpp_stanza_get_attribute(stanza, name) : nullptr;
    return value ? value : "";
}

std::string textOf(xmpp_stanza_t* stanza) {
    if (!stanza) {
        return {};
    }
    if (const char* text = xmpp_stanza_get_text_ptr(stanza)) {
        return text;
    }
    xmpp_ctx_t* ctx = xmpp_stanza_get_context(stanza);
    char* copy = xmpp_stanza_get_text(stanza);
    std::string out = copy ? copy : "";
    if (copy) {
        xmpp_free(ctx, copy);
    }
    return out;
}

xmpp_stanza_t* child(xmpp_stanza_t* stanza, const char* name, const char* ns) {
    if (!stanza) {
        return nullptr;
    }
    return ns ? xmpp_stanza_get_child_by_name_and_ns(stanza, name, ns)
              : xmpp_stanza_get_child_by_name(stanza, name);
}

std::vector<std::string> itemJids(xmpp_stanza_t* list) {
    std::vector<std::string> jids;
    for (xmpp_stanza_t* s = list ? xmpp_stanza_get_children(list) : nullptr; s;
         s = xmpp_stanza_get_next(s)) {
        const char* name = xmpp_stanza_get_name(s);
        if (name && std::string(name) == "item") {
            jids.push_back(attr(s, "jid"));
        }
    }
    return jids;
}

std::string errorCondition(xmpp_stanza_t* stanza) {
    xmpp_stanza_t* error = child(stanza, "error", nullptr);
    for (xmpp_stanza_t* s = error ? xmpp_stanza_get_children(error) : nullptr; s;
         s = xmpp_stanza_get_next(s)) {
        const char* name = xmpp_stanza_get_name(s);
        const char* ns = xmpp_stanza_get_ns(s);
        if (name && ns && std::string(ns) == XmppNs::kStanzaErrors && std::string(name) != "text") {
            return name;
        }
    }
    return {};
}

Read readMessage(xmpp_stanza_t* stanza, const Reader& reader) {
    Read read;
    if (!stanza || !isName(stanza, "message")) {
        return read;
    }
    if (attr(stanza, "type") == "error") {
        std::string id = attr(stanza, "id");
        if (!id.empty()) {
            read.errorFor = id;
        }
        return read;
    }
    xmpp_stanza_t* result = child(stanza, "result", kMam);
    if (!result) {
        if (attr(stanza, "type") == "groupchat") {
            std::string from = attr(stanza, "from");
            auto slash = from.find('/');
            std::string occupant =
                slash == std::string::npos || !reader.occupant
                    ? std::string()
                    : reader.occupant(from.substr(0, slash), from.substr(slash + 1));
            read.incoming = readGroupchat(stanza, reader, occupant);
        } else {
            read.incoming = readChat(stanza, reader);
        }
        if (read.incoming) {
            keyByArchiveId(*read.incoming);
        }
        return read;
    }
    // Only the archive asked answers the query: the member's own, or the room's.
    std::string from = attr(stanza, "from");
    std::string archiveId = attr(result, "id");
    bool fromAsked = cameFrom(from, reader.archiveFrom, reader.self + "@" + reader.domain);
    if (reader.archiveQueryId.empty() || attr(result, "queryid") != reader.archiveQueryId ||
        !fromAsked || archiveId.empty() || archiveId.size() > kMaxIdBytes) {
        return read;
    }
    read.archiveResult = archiveId;
    xmpp_stanza_t* forwarded = child(result, "forwarded", kForward);
    xmpp_stanza_t* message = child(forwarded, "message", nullptr);
    if (!message) {
        return read;
    }
    if (reader.archiveFrom.empty()) {
        read.incoming = readChat(message, reader);
    } else {
        read.incoming = readGroupchat(message, reader, archivedRealJid(message));
        if (read.incoming &&
            read.incoming->discussionId + "@conference." + reader.domain != reader.archiveFrom) {
            read.incoming.reset();
        }
    }
    if (read.incoming) {
        read.incoming->archiveId = archiveId;
        if (!read.incoming->invitation.empty()) {
            read.incoming->invitationId = archiveId;
        }
        read.incoming->sentTime = parseStamp(attr(child(forwarded, "delay", kDelay), "stamp"));
        if (read.incoming->fromRoom && read.incoming->sentTime > 0) {
            read.incoming->membershipSince = formatStamp(read.incoming->sentTime);
        }
        keyByArchiveId(*read.incoming);
    }
    return read;
}

}  // namespace XmppStanzaReader
