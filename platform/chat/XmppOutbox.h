#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/chat/ImStore.h"
#include "platform/chat/ImTypes.h"
#include "platform/foundation/RunLoop.h"

class XmppLink;
class XmppRooms;

// The messages the member sends: written to the connection, then confirmed
// together a short while later (one ping the server answers after it handled
// them), and stored once the server took them; a private one has its row from
// when it is sent (an answer that comes before the confirmation shows after it),
// a discussion's text where its room passes it back. A message the server took went
// out, whether or not the store takes it: it is answered as sent, and one the
// store could not take (a full disk) waits, shown with its conversation, until
// a later try stores it. Kit thread, or a thread the transport lets write in
// its place.
class XmppOutbox {
public:
    using Clock = std::chrono::steady_clock;
    // An own message stored after its send was answered.
    using StoredLate = std::function<void(const ImMessage&)>;
    // The store could not take a message that went out.
    using WriteFailed = std::function<void()>;

    XmppOutbox(XmppLink& link, XmppRooms& rooms, StoredLate storedLate, WriteFailed writeFailed)
        : m_link(link),
          m_rooms(rooms),
          m_storedLate(std::move(storedLate)),
          m_writeFailed(std::move(writeFailed)) {}

    // A message (its type and target set; its origin id when it went out before,
    // else it gets one) with its content: to the member, or to the discussion's
    // room.
    void send(ImMessage message, const std::shared_ptr<ImStore>& store,
              const std::optional<ImUserInfo>& sender, const std::string& content,
              ImMessageSuccess success, ImFailure failure);
    // When the confirmation of what was sent is due (none: nothing waits for one).
    const std::optional<Clock::time_point>& confirmAt() const { return m_confirmAt; }
    void confirmIfDue(Clock::time_point now);
    // Whether the message with this origin id waits for its confirmation or for
    // the store (its room passes it back to the sender as to everyone in it).
    bool sending(const std::string& originId) const;
    // The room passed back the text with this origin id: it took it, whatever
    // becomes of the confirmation.
    void noteTaken(const std::string& originId);
    // A bounce of the stanza with this id from this address. Kept only from the
    // address the stanza went to, for one that waits for its confirmation: an
    // error for any other id (one answered already, or one a peer made up), or
    // from anyone else, leaves nothing behind.
    void noteRefused(const std::string& stanzaId, const std::string& from);
    // How many bounced stanzas are kept until their confirmation (tests). Any thread.
    std::size_t refusalsKept() const { return m_refusalsKept; }
    // The connection went: what waits for its confirmation failed.
    void failAll();
    // When the store is tried again for what waits for it (none: nothing waits).
    const std::optional<Clock::time_point>& storeAt() const { return m_storeAt; }
    // Tries the store again for what went out but waits to be stored.
    void storeIfDue(Clock::time_point now);
    // What went out to the conversation and waits for this store, oldest first
    // (no message id yet). Any thread.
    std::vector<ImMessage> waitingToStore(const std::shared_ptr<ImStore>& store,
                                          ImConversationType type,
                                          const std::string& targetId) const;

private:
    // A stanza written for a message, and the address it went to.
    struct Stanza {
        std::string id;
        std::string to;
    };
    // A message on the wire that the server has not yet confirmed.
    struct Outgoing {
        ImMessage message;
        std::shared_ptr<ImStore> store;
        std::vector<Stanza> stanzas;
        ImMessageSuccess success;
        ImFailure failure;
        RunLoop::Work work;       // settle() waits for the confirmation
        std::int64_t placed = 0;  // its row while on its way (0: none)
        bool taken = false;       // its room passed it back
        bool answered = false;    // told it went out, before the store took it
    };

    // Writes the message to each recipient (members, or a room: its JID); its
    // confirmation follows.
    void write(ImMessage message, const std::shared_ptr<ImStore>& store,
               const std::vector<std::string>& recipients, const std::string& stanzaContent,
               ImMessageSuccess success, ImFailure failure);
    // Asks the server to confirm every message sent since the last request.
    void confirmSent();
    void finishSent(std::vector<Outgoing> sent, bool answered);
    // Stores what the server took, in the order sent (one that waits holds back
    // those after it), and answers each as sent.
    void storeTaken();
    // Whether the stanza with this id waits for its confirmation, and went to `from`.
    bool waitsForConfirmation(const std::string& stanzaId, const std::string& from) const;
    // A discussion's text whose room went before the store took it: nothing
    // keeps it, so it is neither retried nor shown as waiting.
    static bool hasEnded(const Outgoing& outgoing);
    // The same, and its sender, if still waiting, hears it failed.
    static bool endedWhileSent(Outgoing& outgoing);

    XmppLink& m_link;
    XmppRooms& m_rooms;
    StoredLate m_storedLate;
    WriteFailed m_writeFailed;
    std::vector<Outgoing> m_unconfirmed;
    // Sent with a confirmation request not yet answered, by request.
    std::map<std::string, std::shared_ptr<std::vector<Outgoing>>> m_confirming;
    std::vector<Outgoing> m_unstored;  // taken by the server, not yet by the store
    std::optional<Clock::time_point> m_storeAt;
    // m_unstored's messages for other threads.
    mutable std::mutex m_shownMutex;
    std::vector<std::pair<std::shared_ptr<ImStore>, ImMessage>> m_shownUnstored;
    std::map<std::string, std::string> m_failedStanzas;  // id -> error condition
    std::atomic<std::size_t> m_refusalsKept{0};
    std::optional<Clock::time_point> m_confirmAt;
};
