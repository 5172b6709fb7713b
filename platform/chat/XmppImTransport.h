#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/chat/ImStore.h"
#include "platform/chat/ImTransport.h"
#include "platform/chat/XmppBlocklist.h"
#include "platform/chat/XmppImConfig.h"
#include "platform/chat/XmppLink.h"
#include "platform/chat/XmppOutbox.h"
#include "platform/chat/XmppRooms.h"
#include "platform/chat/XmppStoreHandOff.h"
#include "platform/foundation/RunLoop.h"

struct _xmpp_ctx_t;
struct _xmpp_conn_t;
struct _xmpp_stanza_t;

// The chat service over XMPP (libstrophe) on a thread of its own. The token is
// "<memberId>:<secret>": the kit signs in as memberId@domain/zantor with the
// secret as password; the secret is kept in memory only and never logged.
// Without TLS only to a server on loopback. Messages to a member go as chat
// messages; a discussion is a members-only room on the server's chat component,
// which takes a text only from a member and names its sender's account, passes
// it on to the members in it and keeps it in its archive.
class XmppImTransport : public ImTransport, private XmppLink {
public:
    explicit XmppImTransport(XmppImConfig config = XmppImConfig::fromSettings());
    ~XmppImTransport() override;
    XmppImTransport(const XmppImTransport&) = delete;
    XmppImTransport& operator=(const XmppImTransport&) = delete;

    void post(Task task) override;

    void connect(const std::optional<std::string>& token, ImConnectSuccess success,
                 ImConnectFailure failure) override;
    void disconnect() override;
    bool isConnected() const override;
    std::string currentUserId() const override;

    int totalUnreadCount() const override;
    bool setConversationPinned(ImConversationType type, const std::string& targetId,
                               bool pinned) override;
    bool clearMessages(ImConversationType type, const std::string& targetId) override;

    void createDiscussion(const std::string& name, const std::vector<std::string>& memberIds,
                          ImDiscussionSuccess success, ImFailure failure) override;
    void addDiscussionMembers(const std::string& discussionId,
                              const std::vector<std::string>& memberIds, ImDone success,
                              ImFailure failure) override;
    void fetchDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                         ImFailure failure) override;
    void quitDiscussion(const std::string& discussionId, ImDone success,
                        ImFailure failure) override;
    void setConversationMuted(ImConversationType type, const std::string& targetId, bool blocked,
                              ImDone success, ImFailure failure) override;

    void fetchBlacklist(ImUserIdsSuccess success, ImFailure failure) override;
    void fetchBlacklistStatus(const std::string& userId, ImStatusSuccess success,
                              ImFailure failure) override;
    void addToBlacklist(const std::string& userId, ImDone success, ImFailure failure) override;
    void removeFromBlacklist(const std::string& userId, ImDone success, ImFailure failure) override;

    void sendTextMessage(ImConversationType type, const std::string& targetId,
                         const std::string& text, ImMessageSuccess success,
                         ImFailure failure) override;
    void sendMessage(const ImMessage& message, ImMessageSuccess success,
                     ImFailure failure) override;
    void sendVoiceMessage(ImConversationType type, const std::string& targetId,
                          const std::string& amrBytes, ImMessageSuccess success,
                          ImFailure failure) override;
    std::vector<ImConversationRow> conversationList() const override;
    std::vector<ImMessage> messages(ImConversationType type,
                                    const std::string& targetId) const override;
    std::vector<ImMessage> messagePage(ImConversationType type, const std::string& targetId,
                                       const ImMessagePage& page) const override;
    int unreadCount(ImConversationType type, const std::string& targetId) const override;
    void markRead(ImConversationType type, const std::string& targetId) override;
    bool removeConversation(ImConversationType type, const std::string& targetId) override;
    std::optional<ImMessage> keepUnsentMessage(const ImMessage& message) override;
    bool hasDiscussionEnded(const std::string& discussionId) const override;
    bool removeMessage(const ImMessage& message) override;
    bool isConversationMuted(ImConversationType type, const std::string& targetId) const override;
    bool isConversationPinned(ImConversationType type, const std::string& targetId) const override;
    void setAttachedSenderInfo(const std::optional<ImUserInfo>& user) override;

    // Opens a member's store without signing in (what an app shows before it is
    // connected); connect() does it too. False for a bad id or an unusable folder.
    bool openStore(const std::string& memberId);

    // How many times a connection reached the signed-in state (tests).
    int signInCount() const { return m_signInCount; }
    // How many archive pages the kit asked for (tests).
    int archiveReadCount() const { return m_handOff.archiveReads(); }
    // The waits, in seconds, before the last readings again of the archives while
    // the store was behind, the latest last (tests).
    std::vector<double> archiveRetryDelays() const;
    // The wait before the last reconnect attempt scheduled, in seconds (tests).
    double lastReconnectDelay() const { return m_lastReconnectDelay; }
    // How many bounced stanzas the kit keeps until their confirmation (tests).
    std::size_t refusalsKept() const { return m_outbox.refusalsKept(); }
    // How many times the kit's thread woke up (tests).
    int wakeCount() const { return m_turns; }
    const XmppImConfig& config() const { return m_config; }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::string to;  // who alone answers it
        Answer done;
        Clock::time_point deadline;
        RunLoop::Work work;  // settle() waits for the answer
    };
    struct QueuedTask {
        RunLoop::Work work;
        Task task;
    };

    void run();
    // A text from another thread goes to the socket at once, without
    // the hand-over to the kit thread, when that thread waits with nothing
    // queued before it and the connection is without TLS; false: not sent (the
    // callbacks untouched). The answers still come on the kit thread.
    bool sendTextNow(const ImMessage& message, ImMessageSuccess& success, ImFailure& failure);
    // A text message (type, target, text and origin id set) from any thread.
    void sendText(ImMessage message, ImMessageSuccess success, ImFailure failure);
    static bool isSendable(const ImMessage& text);
    void wake();
    bool runTasks();
    void runTimers();
    int pollTimeoutMs() const;
    // Whether the current attempt's socket got through to the server.
    void noteServerReached();
    // Whether the turns that empty what TLS decrypted come next.
    void noteTlsRead();

    // Kit-thread state changes.
    void startAttempt();
    // The library's context for the connections; false when it cannot be made.
    bool makeContext();
    void dropConnection();
    void scheduleReconnect();
    void finishConnect(std::optional<ImConnectError> error);
    void failAllPending();
    void onConnectionEvent(int event, int error, bool conflict);
    int onStanzaMessage(_xmpp_stanza_t* stanza);
    int onStanzaIq(_xmpp_stanza_t* stanza);
    int onStanzaPresence(_xmpp_stanza_t* stanza);
    void sendContent(ImMessage message, const std::string& content, ImMessageSuccess success,
                     ImFailure failure);

    // The connection as the kit's parts use it.
    bool signedIn() const override { return m_connected; }
    std::string memberId() const override { return currentUserId(); }
    std::shared_ptr<ImStore> store() const override;
    const std::string& domain() const override { return m_config.domain; }
    std::string nextId(char prefix) override;
    bool answering() const override { return m_answering; }
    const std::string& answerError() const override { return m_answerError; }
    void sendRaw(const std::string& xml) override;
    void request(const std::string& iqXml, const std::string& id, const std::string& to,
                 Answer done) override;
    void expect(const std::string& id, const std::string& to, Answer done) override;
    // The request an answer with this id from this address answers (none: no
    // such request, or another's word).
    std::map<std::string, Pending>::iterator pendingFor(const std::string& id,
                                                        const std::string& from);

    friend struct XmppCallbacks;

    XmppImConfig m_config;
    mutable std::mutex m_mutex;
    std::deque<QueuedTask> m_tasks;
    bool m_stopping = false;
    int m_wakeFd = -1;

    // Read from any thread.
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_signInCount{0};
    std::atomic<int> m_turns{0};
    std::atomic<double> m_lastReconnectDelay{0};
    mutable std::mutex m_userMutex;
    std::string m_userId;
    std::shared_ptr<ImStore> m_store;
    std::optional<ImUserInfo> m_senderInfo;

    // Kit thread, or a thread holding m_connectionMutex: the kit thread holds it
    // except while it waits, and sendTextNow takes it only when free.
    std::mutex m_connectionMutex;
    bool m_writeDirectly = false;  // sendRaw writes to the socket itself
    bool m_wakeAfterSend = false;  // libstrophe's queue has some of it
    // Made on the first connect.
    _xmpp_ctx_t* m_ctx = nullptr;
    _xmpp_conn_t* m_conn = nullptr;
    std::vector<_xmpp_conn_t*> m_released;
    int m_socket = -1;
    bool m_reachedServer = false;
    // TLS: what was read from the socket at the last look, the turns that follow
    // at once, and whether the kernel tells.
    std::uint64_t m_tlsBytesRead = 0;
    int m_tlsTurnsLeft = 0;
    bool m_tlsBlind = false;
    bool m_wantConnected = false;
    bool m_everSignedIn = false;  // this sign-in reached the server once
    std::string m_secret;
    ImConnectSuccess m_connectSuccess;
    ImConnectFailure m_connectFailure;
    bool m_connectPending = false;
    RunLoop::Work m_connectWork;
    int m_reconnectAttempt = 0;
    std::optional<Clock::time_point> m_reconnectAt;
    std::map<std::string, Pending> m_pending;
    bool m_answering = false;   // a pending request's answer from the server runs
    std::string m_answerError;  // and its error condition

    XmppRooms m_rooms{*this, [this] { reportConversationsChanged(); },
                      [this](const std::string& made) { m_handOff.readRoom(made); },
                      [this](const std::string& left) { m_handOff.roomLeft(left); },
                      [this](const ImDiscussion& ended) { reportDiscussionEnded(ended); }};
    XmppOutbox m_outbox{*this, m_rooms,
                        [this](const ImMessage& stored) { reportMessage(stored, false); },
                        [this] {
                            // Once for a store that takes no writes, whichever finds it first.
                            if (!m_handOff.behind()) {
                                reportStoreFailure();
                            }
                        }};
    XmppBlocklist m_blocklist{*this};
    XmppStoreHandOff m_handOff;

    std::thread m_thread;  // last: started when everything above exists
};
