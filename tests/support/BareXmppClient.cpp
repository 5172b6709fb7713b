/*
 * Drives a single libstrophe connection on the caller's thread, without TLS or stream management,
 * to a server on 127.0.0.1. connect() registers three handlers that are handed the addresses of
 * the public callback members. It then pumps the event loop until onConnection sets the connected
 * or the failed flag. Every callback runs inside xmpp_run_once, so nothing arrives unless run() or
 * flush() is called.
 */
#include "tests/support/BareXmppClient.h"

#include <strophe.h>

#include <chrono>

namespace {

// Connect sets connected and clears failed; any other event clears connected and sets failed,
// which is what the destructor's wait looks for.
void onConnection(xmpp_conn_t*, xmpp_conn_event_t event, int, xmpp_stream_error_t*, void* self) {
    auto* flags = static_cast<std::pair<bool*, bool*>*>(self);
    *flags->first = event == XMPP_CONN_CONNECT;
    *flags->second = event != XMPP_CONN_CONNECT;
}

// Only message stanzas with a body reach onMessage; the text is freed with the stanza's context.
// Returning 1 keeps the handler registered.
int onStanza(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
    auto* client = static_cast<std::function<void(const std::string&, const std::string&)>*>(self);
    xmpp_stanza_t* body = xmpp_stanza_get_child_by_name(stanza, "body");
    const char* from = xmpp_stanza_get_from(stanza);
    if (body && *client) {
        char* text = xmpp_stanza_get_text(body);
        (*client)(from ? from : "", text ? text : "");
        xmpp_free(xmpp_stanza_get_context(stanza), text);
    }
    return 1;
}

// Registered with no name or type filter, so it sees every stanza. For example, <message
// type="error" id="m1"/> gives ("m1", "error"), while an iq of type "get" is ignored.
int onReply(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
    auto* answer = static_cast<std::function<void(const std::string&, const std::string&)>*>(self);
    const char* type = xmpp_stanza_get_type(stanza);
    const char* name = xmpp_stanza_get_name(stanza);
    std::string kind = type ? type : "";
    bool iqAnswer = name && std::string(name) == "iq" && (kind == "result" || kind == "error");
    if (*answer && (iqAnswer || kind == "error")) {
        const char* id = xmpp_stanza_get_id(stanza);
        (*answer)(id ? id : "", kind);
    }
    return 1;
}

// Called for every presence while onPresence is set; realJid is empty unless a muc#user item
// carries a jid.
int onPresenceStanza(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
    auto* client = static_cast<std::function<void(const std::string&, const std::string&)>*>(self);
    xmpp_stanza_t* user =
        xmpp_stanza_get_child_by_name_and_ns(stanza, "x", "http://jabber.org/protocol/muc#user");
    xmpp_stanza_t* item = user ? xmpp_stanza_get_child_by_name(user, "item") : nullptr;
    const char* jid = item ? xmpp_stanza_get_attribute(item, "jid") : nullptr;
    const char* from = xmpp_stanza_get_from(stanza);
    if (*client) {
        (*client)(from ? from : "", jid ? jid : "");
    }
    return 1;
}

}  // namespace

BareXmppClient::BareXmppClient() {
    xmpp_initialize();
    m_ctx = xmpp_ctx_new(nullptr, nullptr);
    m_conn = xmpp_conn_new(m_ctx);
}

BareXmppClient::~BareXmppClient() {
    if (m_connected) {
        xmpp_disconnect(m_conn);
        // Waits up to half a second for the disconnect event before the connection is released.
        run(0.5, [this] { return !m_connected; });
    }
    xmpp_conn_release(m_conn);
    xmpp_ctx_free(m_ctx);
}

bool BareXmppClient::connect(const std::string& jid, const std::string& password, int port,
                             double seconds) {
    xmpp_conn_set_flags(m_conn, XMPP_CONN_FLAG_DISABLE_TLS | XMPP_CONN_FLAG_DISABLE_SM);
    xmpp_conn_set_jid(m_conn, jid.c_str());
    xmpp_conn_set_pass(m_conn, password.c_str());
    // Handlers check the std::function at call time, so a callback assigned after connect() still
    // takes effect.
    xmpp_handler_add(m_conn, onStanza, nullptr, "message", nullptr, &onMessage);
    xmpp_handler_add(m_conn, onReply, nullptr, nullptr, nullptr, &onAnswer);
    xmpp_handler_add(m_conn, onPresenceStanza, nullptr, "presence", nullptr, &onPresence);
    // A refused start returns at once; otherwise the result arrives through onConnection while
    // run() loops.
    if (xmpp_connect_client(m_conn, "127.0.0.1", static_cast<unsigned short>(port), onConnection,
                            &m_flags) != XMPP_EOK) {
        return false;
    }
    run(seconds, [this] { return m_connected || m_failed; });
    if (m_connected) {
        send("<presence/>");
    }
    return m_connected;
}

void BareXmppClient::send(const std::string& xml) {
    xmpp_send_raw(m_conn, xml.data(), xml.size());
}

void BareXmppClient::flush() {
    // One pass with a zero timeout: queued writes go out and ready input is handled.
    xmpp_run_once(m_ctx, 0);
}

void BareXmppClient::run(double seconds, const std::function<bool()>& until, int waitMs) {
    // Example: seconds 0.5 gives a 500000 µs deadline. A zero or negative time returns without
    // checking `until`; otherwise `until` is checked before every pass.
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
    while (std::chrono::steady_clock::now() < deadline) {
        if (until && until()) {
            return;
        }
        xmpp_run_once(m_ctx, static_cast<unsigned long>(waitMs));
    }
}
