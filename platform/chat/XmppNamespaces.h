/*
 * Namespace strings the chat kit matches and writes: its own element's, multi-user chat with its
 * user, admin and owner parts, registration, blocking, service discovery, data forms, archive
 * queries with result paging, stanza ids, forwarding, delay, ping and stanza error conditions.
 */
#pragma once

// The XML namespaces of what the chat kit reads and writes.
namespace XmppNs {

// The kit's own namespace, kept apart from the standard protocol namespaces below.
inline constexpr const char* kKit = "urn:zantor:im";
inline constexpr const char* kMuc = "http://jabber.org/protocol/muc";
inline constexpr const char* kMucUser = "http://jabber.org/protocol/muc#user";
inline constexpr const char* kMucAdmin = "http://jabber.org/protocol/muc#admin";
inline constexpr const char* kMucOwner = "http://jabber.org/protocol/muc#owner";
inline constexpr const char* kRegister = "jabber:iq:register";
inline constexpr const char* kBlocking = "urn:xmpp:blocking";
inline constexpr const char* kDiscoInfo = "http://jabber.org/protocol/disco#info";
inline constexpr const char* kDataForm = "jabber:x:data";
inline constexpr const char* kMam = "urn:xmpp:mam:2";
inline constexpr const char* kRsm = "http://jabber.org/protocol/rsm";
inline constexpr const char* kStanzaId = "urn:xmpp:sid:0";
inline constexpr const char* kForward = "urn:xmpp:forward:0";
inline constexpr const char* kDelay = "urn:xmpp:delay";
inline constexpr const char* kPing = "urn:xmpp:ping";
inline constexpr const char* kStanzaErrors = "urn:ietf:params:xml:ns:xmpp-stanzas";

}  // namespace XmppNs
