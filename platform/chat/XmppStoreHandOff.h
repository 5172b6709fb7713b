#pragma once

#include <atomic>
#include <functional>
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

    XmppStoreHandOff(XmppLink& link, XmppRooms& rooms, Report report);

    // After each sign-in: what the server archived since the store's newest
    // message, then the initial presence.
    void catchUp();
    // The archive query being answered (empty: none).
    const std::string& archiveQueryId() const { return m_archiveQueryId; }
    // An error answer to the request with this id.
    void noteError(const std::string& id, _xmpp_stanza_t* stanza);
    // A message from another member, kept for the next storeArrived().
    // refreshed: the discussion was just asked of the room.
    void keep(XmppStanzaReader::Incoming incoming, bool refreshed = false);
    // Stores the messages that arrived since the last call, then reports them.
    void storeArrived();

    // Stores entries in one transaction per run of entries with the same store,
    // then hands each entry its stored message (none: not stored).
    template <typename Entry, typename ToNew, typename Done>
    static void forEachStoreBatch(std::vector<Entry>& entries, ToNew toNew, Done done);

private:
    // A message received and checked, to be stored.
    struct Arrived {
        std::shared_ptr<ImStore> store;
        ImMessage message;
        std::string remoteId;
        std::string archiveId;
        std::optional<ImUserInfo> senderInfo;
    };

    // One page of the archive after that archive id ("": from its start), with
    // the initial presence behind it when asked.
    void queryArchive(const std::shared_ptr<ImStore>& store, const std::string& after,
                      bool withPresence);
    void sendPresence();
    // Wakes an idle main loop to wait for the reports of what is being stored;
    // the flag is set once they are made (none: the loop was not idle).
    static std::shared_ptr<std::atomic<bool>> wakeMainForReports();

    XmppLink& m_link;
    XmppRooms& m_rooms;
    Report m_report;
    std::vector<Arrived> m_arrived;
    std::string m_archiveQueryId;     // the archive query being answered
    bool m_presenceSent = false;      // this connection's initial presence
    bool m_archivePlaceGone = false;  // the archive no longer has the query's place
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
