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

#include "platform/foundation/RunLoop.h"
#include "platform/chat/ImStore.h"
#include "platform/chat/ImTransport.h"
#include "platform/chat/XmppStanzaReader.h"

struct _xmpp_ctx_t;
struct _xmpp_conn_t;
struct _xmpp_stanza_t;

// Where the chat server is and how the kit behaves towards it.
struct XmppImConfig {
    std::string host = "127.0.0.1";
    int port = 5222;
    std::string domain = "zantor.local";
    std::string storeDirectory;  // empty: <home>/Library/ImKit
    double firstReconnectDelay = 1.0;
    double maxReconnectDelay = 60.0;
    double requestTimeout = 15.0;

    // "--chat HOST:PORT" and "--chat-domain DOMAIN" (ZANTOR_CHAT, ZANTOR_CHAT_DOMAIN).
    static XmppImConfig fromSettings();
    // "HOST:PORT" with a port from 1 to 65535; false leaves the config alone.
    bool setAddress(const std::string& hostAndPort);
    bool hostIsLoopback() const;
};

// The chat service over XMPP (libstrophe) on a thread of its own. The token is
// "<memberId>:<secret>": the kit signs in as memberId@domain/zantor with the
// secret as password; the secret is kept in memory only and never logged.
// Without TLS only to a server on loopback. Messages to a member go as chat
// messages; a discussion is a room on the server's chat component whose
// members receive each message from the sender's own account, so the sender
// of every message is the one the server authenticated.
class XmppImTransport : public ImTransport {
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
    void sendVoiceMessage(ImConversationType type, const std::string& targetId,
                          const std::string& amrBytes, ImMessageSuccess success,
                          ImFailure failure) override;
    std::vector<ImConversationRow> conversationList() const override;
    std::vector<ImMessage> messages(ImConversationType type,
                                    const std::string& targetId) const override;
    int unreadCount(ImConversationType type, const std::string& targetId) const override;
    void markRead(ImConversationType type, const std::string& targetId) override;
    bool removeConversation(ImConversationType type, const std::string& targetId) override;
    std::optional<ImMessage> keepUnsentMessage(const ImMessage& message) override;
    bool removeMessage(const ImMessage& message) override;
    bool isConversationMuted(ImConversationType type, const std::string& targetId) const override;
    bool isConversationPinned(ImConversationType type, const std::string& targetId) const override;
    void setAttachedSenderInfo(const std::optional<ImUserInfo>& user) override;

    // Opens a member's store without signing in (what an app shows before it is
    // connected); connect() does it too. False for a bad id or an unusable folder.
    bool openStore(const std::string& memberId);

    // How many times a connection reached the signed-in state (tests).
    int signInCount() const { return m_signInCount; }
    const XmppImConfig& config() const { return m_config; }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::function<void(_xmpp_stanza_t* answer)> done;  // null: failed or timed out
        Clock::time_point deadline;
        RunLoop::Work work;  // settle() waits for the answer
    };
    struct QueuedTask {
        RunLoop::Work work;
        Task task;
    };
    // A message received and checked, to be stored.
    struct Arrived {
        std::shared_ptr<ImStore> store;
        ImMessage message;
        std::string remoteId;
        std::string archiveId;
        std::optional<ImUserInfo> senderInfo;
    };
    // A message on the wire that the server has not yet confirmed.
    struct Outgoing {
        ImMessage message;
        std::shared_ptr<ImStore> store;
        std::vector<std::string> stanzaIds;
        ImMessageSuccess success;
        ImFailure failure;
        RunLoop::Work work;  // settle() waits for the confirmation
    };

    void run();
    // A private text from another thread goes to the socket at once, without
    // the hand-over to the kit thread, when that thread waits with nothing
    // queued before it and the connection is without TLS; false: not sent (the
    // callbacks untouched). The answers still come on the kit thread.
    bool sendTextNow(ImConversationType type, const std::string& targetId, const std::string& text,
                     ImMessageSuccess& success, ImFailure& failure);
    void wake();
    bool runTasks();
    void runTimers();
    int pollTimeoutMs() const;
    // Whether the current attempt's socket got through to the server.
    void noteServerReached();

    // Kit-thread state changes.
    void startAttempt();
    // The library's context for the connections; false when it cannot be made.
    bool makeContext();
    void dropConnection();
    void scheduleReconnect();
    // After each sign-in: what the server archived since the store's newest
    // message, then the initial presence.
    void catchUp();
    // One page of the archive after that archive id ("": from its start), with
    // the initial presence behind it when asked.
    void queryArchive(const std::shared_ptr<ImStore>& store, const std::string& after,
                      bool withPresence);
    void finishConnect(std::optional<ImConnectError> error);
    void failAllPending();
    // Asks the server to confirm every message sent since the last request.
    void confirmSent();
    void finishSent(std::vector<Outgoing> sent, bool answered);
    // Keeps the messages that arrived since the last call, then reports them.
    void storeArrived();
    // Wakes an idle main loop to wait for the reports of what is being stored;
    // the flag is set once they are made (none: the loop was not idle).
    std::shared_ptr<std::atomic<bool>> wakeMainForReports();
    // Stores entries in one transaction per run of entries with the same store,
    // then hands each entry its stored message (none: not stored).
    template <typename Entry, typename ToNew, typename Done>
    static void forEachStoreBatch(std::vector<Entry>& entries, ToNew toNew, Done done);
    void onConnectionEvent(int event, int error, bool conflict);
    int onStanzaMessage(_xmpp_stanza_t* stanza);
    int onStanzaIq(_xmpp_stanza_t* stanza);
    int onStanzaPresence(_xmpp_stanza_t* stanza);

    // Requests.
    std::string nextId(char prefix);
    void sendRaw(const std::string& xml);
    void request(const std::string& iqXml, const std::string& id,
                 std::function<void(_xmpp_stanza_t*)> done);
    // Waits for the answer to a request sent by the caller.
    void expect(const std::string& id, std::function<void(_xmpp_stanza_t*)> done);
    bool requireConnected(const ImFailure& failure);
    void sendMessage(ImMessage message, const std::vector<std::string>& recipients,
                     const std::string& payload, ImMessageSuccess success, ImFailure failure);
    // refreshed: the discussion was just asked of the room.
    void storeIncoming(XmppStanzaReader::Incoming incoming, bool refreshed = false);
    static bool isMember(const ImDiscussion& discussion, const std::string& memberId);
    std::vector<std::string> othersIn(const ImDiscussion& discussion) const;
    std::string jidOf(const std::string& memberId) const;
    std::shared_ptr<ImStore> currentStore() const;
    std::string roomJid(const std::string& discussionId) const;
    void loadDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                        ImFailure failure);
    void setAffiliations(const std::string& discussionId, const std::vector<std::string>& memberIds,
                         const std::string& affiliation, ImDone success, ImFailure failure);
    void invite(const std::string& discussionId, const std::vector<std::string>& memberIds);
    void blockingRequest(const char* verb, const std::string& userId, ImDone success,
                         ImFailure failure);

    friend struct XmppCallbacks;

    XmppImConfig m_config;
    mutable std::mutex m_mutex;
    std::deque<QueuedTask> m_tasks;
    bool m_stopping = false;
    int m_wakeFd = -1;

    // Read from any thread.
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_signInCount{0};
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
    std::map<std::string, std::string> m_failedStanzas;  // id -> error condition
    std::vector<Outgoing> m_unconfirmed;
    std::vector<Arrived> m_arrived;
    std::string m_archiveQueryId;     // the archive query being answered
    bool m_presenceSent = false;      // this connection's initial presence
    bool m_archivePlaceGone = false;  // the archive no longer has the query's place
    std::optional<Clock::time_point> m_confirmAt;
    std::uint64_t m_nextId = 1;
    std::string m_idPrefix;

    std::thread m_thread;  // last: started when everything above exists
};
