#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/ImStore.h"
#include "platform/chat/XmppStanzaReader.h"

class XmppLink;
class XmppRooms;

// What reaches the member's store from the server: the archive read after each
// sign-in from the store's place in it, and the messages that arrive, checked,
// gathered and written in one transaction per turn of the kit thread before
// they are reported. Kit thread only.
class XmppStoreHandOff {
public:
    // A message stored: reported with whether it may notify, after its sender's
    // name and portrait when the message carried them.
    using Report = std::function<void(const ImMessage& stored, bool notify,
                                      const std::optional<ImUserInfo>& sender)>;
    // A write of arrived messages failed (a full disk): they are read again later.
    using WriteFailed = std::function<void()>;

    XmppStoreHandOff(XmppLink& link, XmppRooms& rooms, Report report, WriteFailed writeFailed);

    // After each sign-in: what the server archived since the store's newest
    // message (all it keeps for a store without a place), then the initial presence.
    void catchUp();
    // The archive query being answered (empty: none).
    const std::string& archiveQueryId() const { return m_archiveQueryId; }
    // An error answer to the request with this id.
    void noteError(const std::string& id, _xmpp_stanza_t* stanza);
    // A message from another member, live or a result of the archive query, kept
    // in arrival order for storeArrived().
    void keep(XmppStanzaReader::Incoming incoming, bool fromArchive);
    // Stores what arrived since the last call, up to the first message that waits
    // for its room to be read, then reports it. False: a write failed, and what
    // it held is left to the archive (fallBehind).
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
        WaitRoom,  // a discussion's message or invitation, until its room is read
        Hold,      // the place stays before it for this connection
    };
    // A message received, or a place in the archive, to be handed to the store.
    struct Arrived {
        Step step = Step::Pass;
        std::shared_ptr<ImStore> store;
        // The place in the archive once this is handed over (empty: none).
        std::string archiveId;
        ImMessage message;
        std::string remoteId;
        std::optional<ImUserInfo> senderInfo;
        std::string room;           // the discussion it waits for
        bool invitation = false;    // to a discussion: the room read is all it asks
        std::uint64_t roomAsk = 0;  // its number among the arrivals that wait for rooms
    };

    // One page of the archive after that archive id ("": from its start), with
    // the initial presence behind it when asked.
    void queryArchive(const std::shared_ptr<ImStore>& store, const std::string& after,
                      bool withPresence);
    // After a failed write: the archive again from the store's place, while what
    // arrives live is left to it.
    void readAgain();
    // A write failed: nothing more is stored until the archive is read again.
    void fallBehind();
    void sendPresence();
    // Reads the discussion's lists once for whatever waits for them; what comes
    // while they are being read waits for the next reading.
    void readRoom(const std::string& discussionId);
    enum class RoomAnswer { Read, Refused, TimedOut, ConnectionGone };
    void roomRead(const std::string& discussionId, RoomAnswer answer);
    static Arrived entry(Step step, std::shared_ptr<ImStore> store, std::string archiveId = {});
    // Removes what an arrival not stored wrote.
    static void discard(const Arrived& entry);

    XmppLink& m_link;
    XmppRooms& m_rooms;
    Report m_report;
    WriteFailed m_writeFailed;
    std::deque<Arrived> m_arrived;
    // Rooms being read, with the last arrival each reading decides.
    std::map<std::string, std::uint64_t> m_roomsRead;
    std::uint64_t m_roomAsks = 0;     // arrivals that waited for rooms
    std::uint64_t m_signIn = 0;       // answers to an earlier sign-in are ignored
    std::string m_archiveQueryId;     // the archive query being answered
    bool m_presenceSent = false;      // this connection's initial presence
    bool m_archivePlaceGone = false;  // the archive no longer has the query's place
    bool m_placeHeld = false;         // something was not stored: the place stays
    // A write failed: what it dropped and all after it is left to the archive,
    // read again from the store's place.
    bool m_behind = false;
    bool m_readingAgain = false;  // that read is under way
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
