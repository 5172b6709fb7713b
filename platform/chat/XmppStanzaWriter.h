#pragma once

#include <optional>
#include <string>

#include "platform/chat/ImTypes.h"

// The stanzas the chat kit writes, as XML text for the connection.
namespace XmppStanzaWriter {

// Sent after each sign-in once the archive is read: the server then passes on
// what comes for the member.
inline constexpr const char* kInitialPresence = "<presence><priority>1</priority></presence>";

// Text as XML character data or attribute value; the control characters XML
// cannot hold are left out.
std::string escape(const std::string& text);

// A text message's content.
std::string textBody(const std::string& text);
// A voice message's content: a placeholder text and the recording in base64.
std::string voiceBody(int durationSeconds, const std::string& base64Recording);
// The kit's own element of a message: the sender's name and portrait when he
// attached them.
std::string kitElement(const std::optional<ImUserInfo>& sender);
// A chat message to a JID: the stanza's id, and the message's origin id, the
// same each time the message is sent.
std::string chatMessage(const std::string& id, const std::string& originId, const std::string& to,
                        const std::string& content);
// A discussion's message to its room (XEP-0045), which passes it on to the
// members and keeps it in its archive; refused when the sender is not one.
std::string groupchatMessage(const std::string& id, const std::string& originId,
                             const std::string& room, const std::string& content);
// Enters a room under the nickname without its history: the kit reads that
// from the room's archive.
std::string joinRoom(const std::string& room, const std::string& nick);
std::string leaveRoom(const std::string& room, const std::string& nick);
// Asks a room to make a member of the JID (XEP-0045 mediated invitation): it
// does when it lets the sender invite. The room passes on the kit's start with
// it (see invitation()).
std::string roomInvitation(const std::string& room, const std::string& to,
                           const std::optional<std::string>& start = std::nullopt);
// Tells a member of a discussion (changed) so that he asks its room. With a
// start, his membership begins there: he reads the room's archive after that
// archive id (the last item when he was added; empty: from its start).
std::string invitation(const std::string& id, const std::string& to,
                       const std::string& discussionId,
                       const std::optional<std::string>& start = std::nullopt);

// One page of an archive (the member's own: `to` empty; else a room's) after an
// archive id ("": from its start), from a time on when `since` is set
// (XEP-0082); the query id is the request's.
std::string archiveQuery(const std::string& id, const std::string& after, int pageSize,
                         const std::string& to = {}, const std::string& since = {});
// The last item of a room's archive (its id is the answer's last).
std::string lastInArchive(const std::string& id, const std::string& room);
std::string ping(const std::string& id, const std::string& to);

// The answers to a server's request: done, or not served here.
std::string iqResult(const std::string& id);
std::string iqServiceUnavailable(const std::string& id, const std::string& to);

}  // namespace XmppStanzaWriter
