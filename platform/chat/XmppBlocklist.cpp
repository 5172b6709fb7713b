/*
 * Reads and edits the signed-in member's blocking list on the server through XmppLink. Each
 * operation builds one iq stanza in the blocking namespace, registers it under a fresh id from
 * nextId('b') and sends it to the member's own account; the answer comes to a callback. A null
 * answer, whatever caused it, is reported as ImError::Refused. add and remove share change(),
 * which differs only in the element name, block or unblock.
 */
#include "platform/chat/XmppBlocklist.h"

#include "platform/chat/XmppLink.h"
#include "platform/chat/XmppNamespaces.h"
#include "platform/chat/XmppStanzaReader.h"

void XmppBlocklist::fetch(ImUserIdsSuccess success, ImFailure failure) {
    if (!m_link.requireSignedIn(failure)) {
        return;
    }
    std::string id = m_link.nextId('b');
    m_link.request(
        "<iq type='get' id='" + id + "'><blocklist xmlns='" + XmppNs::kBlocking + "'/></iq>", id,
        XmppLink::kOwnAccount, [this, success, failure](_xmpp_stanza_t* answer) {
            // A null answer stands for any request that got no result.
            if (!answer) {
                XmppLink::fail(failure, ImError::Refused);
                return;
            }
            auto blocklist = XmppStanzaReader::child(answer, "blocklist", XmppNs::kBlocking);
            std::vector<std::string> ids;
            // A member of this server by his id; anything else (blocked by another
            // client) as the address the list holds, never cut to a look-alike id.
            for (const auto& jid : XmppStanzaReader::itemJids(blocklist)) {
                // An empty result from memberOf means the jid is not a plain member of this
                // domain, so the jid goes through as it stands; empty jids are dropped.
                std::string member = XmppStanzaReader::memberOf(jid, m_link.domain());
                if (!member.empty()) {
                    ids.push_back(member);
                } else if (!jid.empty()) {
                    ids.push_back(jid);
                }
            }
            // Success gets the whole list at once, in the order the server gave it.
            if (success) {
                success(ids);
            }
        });
}

void XmppBlocklist::add(const std::string& userId, ImDone success, ImFailure failure) {
    change("block", userId, std::move(success), std::move(failure));
}

void XmppBlocklist::remove(const std::string& userId, ImDone success, ImFailure failure) {
    change("unblock", userId, std::move(success), std::move(failure));
}

void XmppBlocklist::change(const char* verb, const std::string& userId, ImDone success,
                           ImFailure failure) {
    // The id is checked before sign-in, so a malformed id fails with InvalidArgument even offline;
    // only a plain id goes into the item's jid attribute, which is built by string concatenation.
    if (!XmppStanzaReader::isPlainId(userId)) {
        XmppLink::fail(failure, ImError::InvalidArgument);
        return;
    }
    if (!m_link.requireSignedIn(failure)) {
        return;
    }
    std::string id = m_link.nextId('b');
    // The verb names both the opening and the closing element, e.g. an unblock element holding one
    // item with the member's jid.
    m_link.request("<iq type='set' id='" + id + "'><" + verb + " xmlns='" + XmppNs::kBlocking +
                       "'><item jid='" + m_link.jidOf(userId) + "'/></" + verb + "></iq>",
                   id, XmppLink::kOwnAccount, [success, failure](_xmpp_stanza_t* answer) {
                       // Any non-null answer counts as done: success carries no data.
                       if (!answer) {
                           XmppLink::fail(failure, ImError::Refused);
                           return;
                       }
                       if (success) {
                           success();
                       }
                   });
}
