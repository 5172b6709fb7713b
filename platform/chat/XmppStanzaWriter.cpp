/*
 * Builds each outgoing stanza as XML text by joining fixed element skeletons, with namespaces from
 * XmppNs, around the caller's values; no state is kept between calls. Message builders take
 * content already made by textBody, voiceBody or kitElement and end it with an origin-id element,
 * so content is composed first and wrapped after. Both archive queries use the iq id as the MAM
 * queryid too.
 */
#include "platform/chat/XmppStanzaWriter.h"

#include "platform/chat/XmppNamespaces.h"

namespace XmppStanzaWriter {

// Works byte by byte, so UTF-8 sequences pass through whole: each of their bytes is 0x80 or above.
// Only the five markup characters become entities, e.g. "a<b" gives "a&lt;b"; the 8 reserved bytes
// leave room for a few entities.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Control characters other than tab and line breaks are not XML.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
                    out += c;
                }
        }
    }
    return out;
}

std::string textBody(const std::string& text) {
    return "<body>" + escape(text) + "</body>";
}

// The base64 recording is inserted unescaped: its alphabet holds none of the characters escape()
// replaces.
std::string voiceBody(int durationSeconds, const std::string& base64Recording) {
    return "<body>[语音]</body><voice xmlns='" + std::string(XmppNs::kKit) + "' duration='" +
           std::to_string(durationSeconds) + "'>" + base64Recording + "</voice>";
}

// With no sender info the element is still written, just empty.
std::string kitElement(const std::optional<ImUserInfo>& sender) {
    std::string element = "<x xmlns='" + std::string(XmppNs::kKit) + "'>";
    if (sender) {
        element += "<sender name='" + escape(sender->name) + "' portrait='" +
                   escape(sender->portraitUri) + "'/>";
    }
    return element + "</x>";
}

std::string chatMessage(const std::string& id, const std::string& originId, const std::string& to,
                        const std::string& content) {
    // The origin-id element comes after the content, so it is the message's last child whatever
    // the content holds.
    return "<message type='chat' id='" + id + "' to='" + to + "'>" + content +
           "<origin-id xmlns='" + XmppNs::kStanzaId + "' id='" + escape(originId) + "'/></message>";
}

std::string groupchatMessage(const std::string& id, const std::string& originId,
                             const std::string& room, const std::string& content) {
    return "<message type='groupchat' id='" + id + "' to='" + room + "'>" + content +
           "<origin-id xmlns='" + XmppNs::kStanzaId + "' id='" + escape(originId) + "'/></message>";
}

std::string joinRoom(const std::string& room, const std::string& nick) {
    // maxstanzas='0' asks the room to send no history on entry.
    return "<presence to='" + room + "/" + escape(nick) + "'><x xmlns='" + XmppNs::kMuc +
           "'><history maxstanzas='0'/></x></presence>";
}

std::string leaveRoom(const std::string& room, const std::string& nick) {
    return "<presence type='unavailable' to='" + room + "/" + escape(nick) + "'/>";
}

std::string roomInvitation(const std::string& room, const std::string& to,
                           const std::optional<std::string>& start) {
    // Two x elements: the MUC invite the room acts on, and, only with a start, the kit's element
    // carrying it.
    return "<message to='" + escape(room) + "'><x xmlns='" + XmppNs::kMucUser + "'><invite to='" +
           escape(to) + "'/></x>" +
           (start ? "<x xmlns='" + std::string(XmppNs::kKit) + "' start='" + escape(*start) + "'/>"
                  : "") +
           "</message>";
}

std::string invitation(const std::string& id, const std::string& to,
                       const std::string& discussionId, const std::optional<std::string>& start) {
    // The start becomes an attribute of the kit element only when set; an empty string still
    // writes start=''.
    return "<message type='chat' id='" + id + "' to='" + to + "'><body>[讨论组]</body><x xmlns='" +
           XmppNs::kKit + "' invite='" + discussionId + "'" +
           (start ? " start='" + escape(*start) + "'" : "") + "/></message>";
}

std::string archiveQuery(const std::string& id, const std::string& after, int pageSize,
                         const std::string& to, const std::string& since) {
    // The data form appears only when since is set: a hidden FORM_TYPE naming the MAM namespace
    // plus a start field.
    std::string form = since.empty()
                           ? std::string()
                           : "<x xmlns='" + std::string(XmppNs::kDataForm) +
                                 "' type='submit'><field var='FORM_TYPE' type='hidden'><value>" +
                                 XmppNs::kMam + "</value></field><field var='start'><value>" +
                                 escape(since) + "</value></field></x>";
    // For example, pageSize 500 with after "" gives a set holding only <max>500</max>, which asks
    // for the first page.
    std::string page = "<set xmlns='" + std::string(XmppNs::kRsm) + "'><max>" +
                       std::to_string(pageSize) + "</max>" +
                       (after.empty() ? "" : "<after>" + escape(after) + "</after>") + "</set>";
    // With to empty the iq has no to attribute, which addresses the member's own archive.
    return "<iq type='set' id='" + id + "'" + (to.empty() ? "" : " to='" + escape(to) + "'") +
           "><query xmlns='" + XmppNs::kMam + "' queryid='" + id + "'>" + form + page +
           "</query></iq>";
}

std::string lastInArchive(const std::string& id, const std::string& room) {
    // max 1 with an empty before asks for the final page of one item, which is the newest in the
    // archive.
    return "<iq type='set' id='" + id + "' to='" + escape(room) + "'><query xmlns='" +
           XmppNs::kMam + "' queryid='" + id + "'><set xmlns='" + XmppNs::kRsm +
           "'><max>1</max><before/></set></query></iq>";
}

std::string ping(const std::string& id, const std::string& to) {
    return "<iq type='get' id='" + id + "' to='" + to + "'><ping xmlns='" + XmppNs::kPing +
           "'/></iq>";
}

std::string iqResult(const std::string& id) {
    return "<iq type='result' id='" + escape(id) + "'/>";
}

// The error type is cancel, so the requester is told that retrying will not help.
std::string iqServiceUnavailable(const std::string& id, const std::string& to) {
    return "<iq type='error' id='" + escape(id) + "' to='" + escape(to) +
           "'><error type='cancel'><service-unavailable xmlns='" + XmppNs::kStanzaErrors +
           "'/></error></iq>";
}

}  // namespace XmppStanzaWriter
