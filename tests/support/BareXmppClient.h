#pragma once

#include <functional>
#include <string>
#include <utility>

struct _xmpp_ctx_t;
struct _xmpp_conn_t;

// A plain libstrophe client driven on the calling thread: signs in, sends raw
// stanzas and hands over the bodies of the messages it receives. Every wait has
// a deadline.
class BareXmppClient {
public:
    BareXmppClient();
    ~BareXmppClient();
    BareXmppClient(const BareXmppClient&) = delete;
    BareXmppClient& operator=(const BareXmppClient&) = delete;

    bool connect(const std::string& jid, const std::string& password, int port,
                 double seconds = 10);
    void send(const std::string& xml);
    // Writes what was sent without waiting for anything.
    void flush();
    // Runs the connection for up to `seconds`, or until `until` holds, checked
    // after each wait of at most waitMs for the socket.
    void run(double seconds, const std::function<bool()>& until = {}, int waitMs = 1);
    bool connected() const { return m_connected; }

    std::function<void(const std::string& from, const std::string& body)> onMessage;
    // An answer to what it sent: the id and type ("result" or "error") of each iq
    // answer and of each stanza bounced as an error.
    std::function<void(const std::string& id, const std::string& type)> onAnswer;
    // A presence, with the account a room names for its occupant (empty: none).
    std::function<void(const std::string& from, const std::string& realJid)> onPresence;

private:
    _xmpp_ctx_t* m_ctx = nullptr;
    _xmpp_conn_t* m_conn = nullptr;
    bool m_connected = false;
    bool m_failed = false;
    // What the connection handler sets: this client's own, whatever others run.
    std::pair<bool*, bool*> m_flags{&m_connected, &m_failed};
};
