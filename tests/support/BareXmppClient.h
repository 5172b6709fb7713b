#pragma once

#include <functional>
#include <string>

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
    // A presence, with the account a room names for its occupant (empty: none).
    std::function<void(const std::string& from, const std::string& realJid)> onPresence;

private:
    _xmpp_ctx_t* m_ctx = nullptr;
    _xmpp_conn_t* m_conn = nullptr;
    bool m_connected = false;
    bool m_failed = false;
};
