#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/chat/ImStore.h"
#include "platform/chat/XmppStanzaReader.h"

class XmppLink;
class XmppRooms;
struct _xmpp_stanza_t;

// What reaches the member's store from the server: after each sign-in his own
// archive, then each discussion's room archive, read from the store's place in
// it; and the messages that arrive, checked, gathered and written in one
// transaction per turn of the kit thread before they are reported. Kit thread
// only.
class XmppStoreHandOff {
public:
    using Clock = std::chrono::steady_clock;
    // A message stored: reported with whether it may notify, after its sender's
    // name and portrait when the message carried them.
    using Report = std::function<void(const ImMessage& stored, bool notify,
                                      const std::optional<ImUserInfo>& sender)>;
    // A write of arrived messages failed (a full disk): they are read again later.
    using WriteFailed = std::function<void()>;

    // While the store is behind, the archives are read again after the first
    // wait, then after waits twice as long each time, up to the longest.
    struct RetryDelays {
        Clock::duration first;
        Clock::duration longest;
    };

    XmppStoreHandOff(XmppLink& link, XmppRooms& rooms, RetryDelays retryDelays, Report report,
                     WriteFailed writeFailed);

    // After each sign-in: what the server archived since the store's place (all it
    // keeps for a store without one), then the initial presence; then the same
    // for each discussion's room, entering it.
    void catchUp();
    // A room the member just made or learnt of: read and entered.
    void readRoom(const std::string& discussionId);
    // The member is out of the room: what it passes on once he is in it again
    // is stored after its archive is read up to there.
    void roomLeft(const std::string& discussionId);
    // The archive query being answered (empty: none), and whose archive answers
    // it (empty: the member's own; else the room's JID).
    const std::string& archiveQueryId() const { return m_archiveQueryId; }
    const std::string& archiveFrom() const { return m_archiveFrom; }
    // An error answer to the request with this id.
    void noteError(const std::string& id, _xmpp_stanza_t* stanza);
    // A message, live or a result of the archive query, kept in arrival order for
    // storeArrived().
    void keep(XmppStanzaReader::Incoming incoming, bool fromArchive);
    // While the store is behind: when the archives are read again next (none: not
    // due), and the reading once due.
    const std::optional<Clock::time_point>& retryAt() const { return m_retryAt; }
    void retryIfDue(Clock::time_point now);
    // Whether a failed write left archives to read again.
    bool behind() const { return !m_behind.empty(); }
    // Archive pages asked for since the start (tests).
    int archiveReads() const { return m_archiveReads; }
    // The waits the last readings again were scheduled with, the latest last (tests).
    std::vector<Clock::duration> scheduledRetries() const;
    // Stores what arrived since the last call, up to the first invitation that
    // waits for its room to be read, then reports it. False: a write failed, and
    // what it held is left to the archives (fallBehind).
    bool storeArrived();

    // Stores entries in one transaction per run of entries with the same store,
    // then hands each entry its stored message (none: not stored).
    template <typename Entry, typename ToNew, typename Done>
    static void forEachStoreBatch(std::vector<Entry>& entries, ToNew toNew, Done done);

private:
    // What an arrival asks of the store, in order.
    enum class Step {
        Store,     // a checked message
        Pass,      // nothing to store (refused, or only a place); the place may pass it
        WaitRoom,  // an invitation, until its room is read
        Hold,      // its archive's place stays before it for this connection
    };
    // A message received, or a place in an archive, to be handed to the store.
    struct Arrived {
        Step step = Step::Pass;
        std::shared_ptr<ImStore> store;
        // The archive it is in (empty: the member's own; else the discussion's
        // room's) and its place there once this is handed over (empty: none).
        std::string archive;
        std::string archiveId;
        ImMessage message;
        std::string remoteId;
        std::optional<ImUserInfo> senderInfo;
        std::string room;  // the discussion an invitation waits for
        // Who sent it, through the room or not, and its id in the member's archive.
        std::string inviter;
        bool fromRoom = false;
        std::string invitationId;
        // What it claims of where the member's membership begins
        std::optional<std::string> membershipStart;
        std::string membershipSince;  // and else the time it began (empty: not known)
        std::uint64_t serial = 0;     // finds it again when the room answers
    };
    // The archive being read: the member's own (empty) or a room's (its
    // discussion id).
    struct Reading {
        std::string archive;
        std::string after;
        std::string since;  // from this time on (XEP-0082; empty: any time)
    };

    // One page of the archive after the reading's place, with the initial
    // presence (or the room's entry) behind it when asked.
    void queryArchive(const std::shared_ptr<ImStore>& store, Reading reading, bool enter);
    void pageAnswered(const std::shared_ptr<ImStore>& store, const Reading& reading,
                      _xmpp_stanza_t* answer);
    // The reading is complete: its live messages are stored from here; the next
    // archive waiting is read.
    void readingDone(const std::string& archive);
    void readNextRoom();
    // Whether the archive is entered: own, the presence sent; a room, the member in it.
    bool entered(const std::string& archive) const;
    // A write failed: nothing more is stored until the archives are read again.
    void fallBehind();
    // The next reading of the archives while behind, each later than the one before.
    void scheduleRetry();
    void readAgain();
    void sendPresence();
    // Reads an invitation's room once for every invitation waiting for it.
    void loadInvitation(const std::string& discussionId);
    enum class RoomAnswer { Read, Refused, TimedOut, ConnectionGone };
    void invitationRead(const std::string& discussionId, RoomAnswer answer,
                        const std::vector<std::string>& members = {});
    // Asks the room whether the invitation begins the member's membership, then
    // moves his reading where it began; the invitation waits until then. False:
    // it claims no beginning the room vouches for (a start from a stranger, or
    // the store's own mark), and moves nothing.
    bool checkMembership(const Arrived& entry, const std::vector<std::string>& members);
    void membershipChecked(std::uint64_t serial, const std::string& discussionId,
                           const std::optional<std::string>& place, RoomAnswer answer);
    // Registers the member with each room under the last invitation that began
    // his membership, once no later one can be in what is still to be read: an
    // invitation read after its membership ended must not pass for the current.
    void registerBegun();
    // What waits from this invitation on is left for the next sign-in to read
    // again in order.
    void leaveToNextSignIn(std::deque<Arrived>::iterator from);
    static Arrived entry(Step step, std::shared_ptr<ImStore> store, std::string archive = {},
                         std::string archiveId = {});
    // Removes what an arrival not stored wrote.
    static void discard(const Arrived& entry);

    XmppLink& m_link;
    XmppRooms& m_rooms;
    Report m_report;
    WriteFailed m_writeFailed;
    std::deque<Arrived> m_arrived;
    std::set<std::string> m_roomsLoading;  // asked for the invitations waiting
    // Rooms asked whether an invitation begins a membership: read once answered.
    std::map<std::string, int> m_roomsChecking;
    // Room -> the invitation that began the member's membership, to register.
    std::map<std::string, std::string> m_begun;
    std::uint64_t m_serial = 0;
    std::uint64_t m_signIn = 0;    // answers to an earlier sign-in are ignored
    std::string m_archiveQueryId;  // the archive query being answered
    std::string m_archiveFrom;
    bool m_presenceSent = false;      // this connection's initial presence
    bool m_ownRead = false;           // the member's own archive was read on this connection
    bool m_archivePlaceGone = false;  // the archive no longer has the query's place
    bool m_archiveRefused = false;    // the room no longer lets the member read it
    // Archives whose place stays where it is for this connection (something in
    // them was not stored).
    std::set<std::string> m_heldPlaces;
    // Rooms read on this connection up to the member's entry: their live
    // messages are stored.
    std::set<std::string> m_roomsRead;
    std::deque<std::string> m_roomQueue;
    // Archives a failed write left behind: what arrives live from them is left to
    // the archive, read again from the store's place.
    std::set<std::string> m_behind;
    // A room's invitation came live: the member's own archive is read again for
    // it, with the time it was archived, after the query in progress.
    bool m_ownAgain = false;
    // One reading at a time, on a growing interval: a busy conversation is not
    // a page read per text that arrives meanwhile.
    std::optional<Clock::time_point> m_retryAt;
    RetryDelays m_retryDelays;
    Clock::duration m_retryDelay{};
    mutable std::mutex m_scheduledMutex;
    std::deque<Clock::duration> m_scheduled;  // the last few, for scheduledRetries()
    std::atomic<int> m_archiveReads{0};
};

template <typename Entry, typename ToNew, typename Done>
void XmppStoreHandOff::forEachStoreBatch(std::vector<Entry>& entries, ToNew toNew, Done done) {
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first;
        std::vector<ImStore::NewMessage> batch;
        while (end < entries.size() && entries[end].store == entries[first].store) {
            batch.push_back(toNew(entries[end]));
            ++end;
        }
        auto stored = entries[first].store->addMessages(std::move(batch));
        for (std::size_t i = first; i < end; ++i) {
            done(entries[i], stored[i - first]);
        }
        first = end;
    }
}
