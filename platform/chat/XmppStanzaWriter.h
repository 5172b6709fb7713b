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
// The kit's own element of a message: the discussion it is in (empty: none) and
// the sender's name and portrait when he attached them.
std::string kitElement(const std::string& discussionId, const std::optional<ImUserInfo>& sender);
// A chat message to a JID: the stanza's id, and the message's origin id, the
// same each time the message is sent.
std::string chatMessage(const std::string& id, const std::string& originId, const std::string& to,
                        const std::string& content);
// Tells a member of a discussion (new, or changed) so that he asks its room.
std::string invitation(const std::string& id, const std::string& to,
                       const std::string& discussionId);

// One page of the archive after an archive id ("": from its start); the query
// id is the request's.
std::string archiveQuery(const std::string& id, const std::string& after, int pageSize);
std::string ping(const std::string& id, const std::string& to);

// The answers to a server's request: done, or not served here.
std::string iqResult(const std::string& id);
std::string iqServiceUnavailable(const std::string& id, const std::string& to);

}  // namespace XmppStanzaWriter
