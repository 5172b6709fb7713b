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

std::optional<Incoming> readChat(xmpp_stanza_t* stanza, const Reader& reader) {
    std::string type = attr(stanza, "type");
    if (type == "groupchat" || type == "headline" || type == "error") {
        return std::nullopt;
    }
    Incoming incoming;
    incoming.sender = memberOf(attr(stanza, "from"), reader.domain);
    if (incoming.sender.empty() || incoming.sender == reader.self) {
        return std::nullopt;
    }
    xmpp_stanza_t* kit = child(stanza, "x", kKit);
    std::string invitation = attr(kit, "invite");
    if (!invitation.empty()) {
        if (!isPlainId(invitation)) {
            return std::nullopt;
        }
        incoming.invitation = invitation;
        return incoming;
    }
    incoming.discussionId = attr(kit, "discussion");
    if (!incoming.discussionId.empty() && !isPlainId(incoming.discussionId)) {
        return std::nullopt;
    }
    if (xmpp_stanza_t* voice = child(stanza, "voice", kKit)) {
        std::string bytes = unbase64(stanza, textOf(voice));
        auto info = AmrAudio::inspect(bytes);
        if (!info || info->frames > AmrAudio::kMaxSeconds * AmrAudio::kFramesPerSecond) {
            return std::nullopt;
        }
        incoming.voiceBytes = std::move(bytes);
        incoming.voiceDuration = info->durationSeconds;
    } else {
        incoming.text = textOf(child(stanza, "body", nullptr));
        if (incoming.text.empty()) {
            return std::nullopt;
        }
    }
    incoming.sentTime = parseStamp(attr(child(stanza, "delay", kDelay), "stamp"));
    std::string originId = attr(child(stanza, "origin-id", kStanzaId), "id");
    if (!originId.empty() && originId.size() <= kMaxIdBytes) {
        incoming.remoteId = incoming.sender + "/" + originId;
    }
    incoming.archiveId = archiveIdOf(stanza, reader.self + "@" + reader.domain);
    if (xmpp_stanza_t* info = child(kit, "sender", nullptr)) {
        incoming.senderInfo =
            ImUserInfo{incoming.sender, attr(info, "name"), attr(info, "portrait")};
    }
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

std::string memberOf(const std::string& jid, const std::string& domain) {
    std::string bare = jid.substr(0, jid.find('/'));
    auto at = bare.find('@');
    if (at == std::string::npos || bare.substr(at + 1) != domain) {
        return {};
    }
    std::string node = bare.substr(0, at);
    return isPlainId(node) ? node : std::string();
}

double parseStamp(const std::string& stamp) {
    std::tm tm{};
    if (stamp.size() < 19 || !strptime(stamp.c_str(), "%Y-%m-%dT%H:%M:%S", &tm)) {
        return 0;
    }
    // Before 1970 is no time a message was sent.
    return std::max(0.0, static_cast<double>(timegm(&tm)));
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
        read.incoming = readChat(stanza, reader);
        if (read.incoming) {
            keyByArchiveId(*read.incoming);
        }
        return read;
    }
    // Only the member's own archive answers his query.
    std::string from = attr(stanza, "from");
    std::string archiveId = attr(result, "id");
    if (reader.archiveQueryId.empty() || attr(result, "queryid") != reader.archiveQueryId ||
        !(from.empty() || from == reader.self + "@" + reader.domain) || archiveId.empty() ||
        archiveId.size() > kMaxIdBytes) {
        return read;
    }
    read.archiveResult = archiveId;
    xmpp_stanza_t* forwarded = child(result, "forwarded", kForward);
    xmpp_stanza_t* message = child(forwarded, "message", nullptr);
    if (!message) {
        return read;
    }
    read.incoming = readChat(message, reader);
    if (read.incoming) {
        read.incoming->archiveId = archiveId;
        read.incoming->sentTime = parseStamp(attr(child(forwarded, "delay", kDelay), "stamp"));
        keyByArchiveId(*read.incoming);
    }
    return read;
}

}  // namespace XmppStanzaReader
