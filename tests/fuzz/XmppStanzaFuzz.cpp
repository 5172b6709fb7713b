// Message stanzas as the chat kit reads them: whatever arrives, nothing may
// crash, hang or read past a buffer, and what the reader hands to the store
// holds what the store relies on.
#include <strophe.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/chat/AmrAudio.h"
#include "platform/chat/XmppStanzaReader.h"

namespace {

// Trapping turns any broken rule into a crash the fuzzer reports, so each failed check counts as a
// finding rather than passing quietly.
void check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

// The rules a read message must keep before it reaches the store: own is true exactly when the
// sender is the reader's own id, an origin id appears only on own messages, and a message carries
// either text or voice bytes that AmrAudio accepts.
void checkIncoming(const XmppStanzaReader::Incoming& incoming, const std::string& self) {
    using XmppStanzaReader::isPlainId;
    check(isPlainId(incoming.sender) && incoming.own == (incoming.sender == self));
    // An own message outside a discussion must name a plain recipient other than self, or the
    // store could not tell which conversation it belongs to.
    if (incoming.own && incoming.discussionId.empty()) {
        check(isPlainId(incoming.recipient) && incoming.recipient != self);
    }
    check(incoming.originId.empty() ||
          (incoming.own && XmppStanzaReader::isOriginId(incoming.originId)));
    // An invitation is checked only for a plain id; the body rules below do not apply to it, hence
    // the early return.
    if (!incoming.invitation.empty()) {
        check(isPlainId(incoming.invitation));
        return;
    }
    check(incoming.discussionId.empty() || isPlainId(incoming.discussionId));
    // The remote id is empty, begins with the sender and a slash, or is the sender, a hash and the
    // archive id; e.g. sender "7" with archive id "a1" allows "7/x" through the rfind at offset 0,
    // or exactly "7#a1".
    check(incoming.remoteId.empty() || incoming.remoteId.rfind(incoming.sender + "/", 0) == 0 ||
          incoming.remoteId == incoming.sender + "#" + incoming.archiveId);
    if (incoming.voiceBytes.empty()) {
        check(!incoming.text.empty());
    } else {
        check(AmrAudio::inspect(incoming.voiceBytes).has_value());
    }
    check(incoming.sentTime >= 0);
    check(!incoming.senderInfo || incoming.senderInfo->userId == incoming.sender);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The context is built once, on the first input, and reused for every later one;
    // xmpp_initialize must run before the context is made.
    static xmpp_ctx_t* ctx = [] {
        xmpp_initialize();
        return xmpp_ctx_new(nullptr, nullptr);
    }();
    // Copied into a std::string so c_str has a terminator; an embedded zero byte ends the text the
    // parser sees there.
    const std::string text(reinterpret_cast<const char*>(data), size);
    xmpp_stanza_t* stanza = xmpp_stanza_new_from_string(ctx, text.c_str());
    if (!stanza) {
        return 0;
    }
    const XmppStanzaReader::Reader reader{"zantor.local", "1001", "r1", {}, {}};
    const auto read = XmppStanzaReader::readMessage(stanza, reader);
    // A message that was read may not also produce an error reply.
    if (read.incoming) {
        checkIncoming(*read.incoming, reader.self);
        check(!read.errorFor);
    }
    // An archive result is never empty, and when a message came with it, that message carries the
    // same archive id.
    if (read.archiveResult) {
        check(!read.archiveResult->empty());
        check(!read.incoming || read.incoming->archiveId == *read.archiveResult);
    }
    // Released only after every check, since the reader was given this stanza; inputs that fail to
    // parse return earlier with nothing to release.
    xmpp_stanza_release(stanza);
    return 0;
}
