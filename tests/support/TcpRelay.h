#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A loopback relay to a server port whose connections a test can hold and cut,
// as a failing network would.
class TcpRelay {
public:
    // Listens on the port given (0: any free one) of 127.0.0.1.
    explicit TcpRelay(int target, int port = 0);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return m_port; }
    int accepted() const { return m_accepted; }
    // Drops every relayed connection without a word to either side.
    void cut();
    // While held nothing the server writes is passed on: it waits unread.
    void hold(bool held) { m_held = held; }
    bool held() const { return m_held; }
    // Holds from the moment a client writes this text, before it reaches the
    // server: all the server answers to it waits unread.
    void holdWhenClientWrites(const std::string& text);
    // Where a client's hold starts: at the stanza that carries the text, or at
    // the start of the write that does (what the client sent with it in one go).
    enum class HoldFrom { Stanza, Write };
    // Keeps what a client writes from the stanza (or write) that carries this text
    // on from the server, until releaseClient(): the server never hears of it
    // meanwhile.
    void holdClientFrom(const std::string& text, HoldFrom from = HoldFrom::Stanza);
    bool clientHeld();
    // What the held client wrote so far, from where the hold started.
    std::string heldClientWrites();
    void releaseClient();
    // Drops the next stanza a client writes that carries this text: the server
    // never hears of it.
    void dropClientStanza(const std::string& text);
    // Notes the moment a client writes this text to the server: clientWrote().
    void watchClientFor(const std::string& text);
    bool clientWrote() const { return m_clientWrote; }
    // What the clients wrote to the server from now on, as the relay read it.
    void recordClientWrites();
    std::vector<std::string> clientWrites();
    // How many bytes the server wrote that wait unread.
    int waitingBytes();

private:
    void run();
    void accept();
    void pump(int from, short events);

    int m_target;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_held{false};
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_clientWrote{false};
    std::mutex m_mutex;
    std::vector<std::pair<int, int>> m_pairs;  // client, server
    std::string m_holdOn;
    std::string m_watchFor;
    std::string m_dropClientStanza;
    std::string m_clientHoldFrom;
    HoldFrom m_clientHoldStart = HoldFrom::Stanza;
    int m_clientHeld = -1;  // the server side of the connection held
    std::string m_clientHeldBytes;
    bool m_recording = false;
    std::vector<std::string> m_clientWrites;
    std::thread m_thread;
};
