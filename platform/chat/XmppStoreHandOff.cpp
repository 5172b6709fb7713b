#include "platform/chat/XmppStoreHandOff.h"

#include <strophe.h>

#include <algorithm>

#include "platform/chat/XmppLink.h"
#include "platform/chat/XmppNamespaces.h"
#include "platform/chat/XmppRooms.h"
#include "platform/chat/XmppStanzaWriter.h"
#include "platform/foundation/Paths.h"

namespace {

using XmppStanzaReader::attr;
using XmppStanzaReader::child;
using XmppStanzaReader::textOf;

// Archive results per query; the server may give fewer.
constexpr int kArchivePage = 500;

}  // namespace

XmppStoreHandOff::XmppStoreHandOff(XmppLink& link, XmppRooms& rooms, Report report,
                                   WriteFailed writeFailed)
    : m_link(link),
      m_rooms(rooms),
      m_report(std::move(report)),
      m_writeFailed(std::move(writeFailed)) {}

// Until the initial presence the server keeps new messages for the member in
// the archive instead of passing them on. The kit reads the archive from the
// newest message it stored (a store without a place from the archive's start:
// all it keeps, whatever the member's other devices received meanwhile), then
// asks for what came since together with the presence: the server handles both
// at once, so nothing falls between them and the messages are stored in the
// order they came. The archive alone serves catch-up: the server keeps no
// offline copy that a device would have to take and clear.
void XmppStoreHandOff::catchUp() {
    ++m_signIn;
    for (const auto& entry : m_arrived) {
        discard(entry);  // not stored: the archive has it from the place on
    }
    m_arrived.clear();
    m_roomsRead.clear();
    m_archiveQueryId.clear();
    m_presenceSent = false;
    m_placeHeld = false;
    m_behind = false;
    m_readingAgain = false;
    auto store = m_link.store();
    if (!store) {
        sendPresence();
        return;
    }
    queryArchive(store, store->archiveCursor().value_or(""), false);
}

void XmppStoreHandOff::queryArchive(const std::shared_ptr<ImStore>& store, const std::string& after,
                                    bool withPresence) {
    std::string id = m_link.nextId('r');
    m_archiveQueryId = id;
    m_archivePlaceGone = false;
    m_presenceSent |= withPresence;
    std::uint64_t signIn = m_signIn;
    m_link.request(XmppStanzaWriter::archiveQuery(id, after, kArchivePage) +
                       (withPresence ? XmppStanzaWriter::kInitialPresence : ""),
                   id, [this, store, after, id, signIn](xmpp_stanza_t* answer) {
                       if (!m_link.signedIn() || signIn != m_signIn || m_archiveQueryId != id) {
                           return;  // the connection went; the next one starts again
                       }
                       m_archiveQueryId.clear();
                       if (!answer && m_archivePlaceGone && !after.empty()) {
                           // The archive no longer keeps the place: all it keeps came later.
                           queryArchive(store, "", false);
                           return;
                       }
                       if (!answer && m_readingAgain) {
                           m_readingAgain = false;  // what arrives next asks again
                           return;
                       }
                       if (!answer) {
                           // Read again from the same place at the next sign-in; what
                           // comes until then must not move the place past the unread.
                           m_arrived.push_back(entry(Step::Hold, store));
                           storeArrived();
                           if (!m_presenceSent) {
                               sendPresence();
                           }
                           return;
                       }
                       xmpp_stanza_t* fin = child(answer, "fin", XmppNs::kMam);
                       std::string last =
                           textOf(child(child(fin, "set", XmppNs::kRsm), "last", nullptr));
                       // The place moves once the page's messages before it are stored.
                       if (!last.empty()) {
                           m_arrived.push_back(entry(Step::Pass, store, last));
                       }
                       if (!storeArrived()) {
                           return;  // left to the archive from the place
                       }
                       bool complete = attr(fin, "complete") == "true" || last.empty();
                       if (!complete || !m_presenceSent) {
                           queryArchive(store, last.empty() ? after : last, complete);
                           return;
                       }
                       if (m_readingAgain) {
                           // Everything that came live meanwhile was in these pages;
                           // what comes from here on is newer.
                           m_readingAgain = false;
                           m_behind = false;
                       }
                   });
}

void XmppStoreHandOff::readAgain() {
    auto store = m_link.store();
    if (!store || !m_link.signedIn()) {
        return;
    }
    m_readingAgain = true;
    queryArchive(store, store->archiveCursor().value_or(""), false);
}

void XmppStoreHandOff::fallBehind() {
    bool told = m_behind;
    m_behind = true;
    m_readingAgain = false;
    m_archiveQueryId.clear();  // what the query still brings is read again too
    for (const auto& entry : m_arrived) {
        discard(entry);
    }
    m_arrived.clear();
    if (!m_presenceSent) {
        sendPresence();
    }
    if (!told && m_writeFailed) {
        m_writeFailed();
    }
}

void XmppStoreHandOff::sendPresence() {
    m_presenceSent = true;
    m_link.sendRaw(XmppStanzaWriter::kInitialPresence);
}

void XmppStoreHandOff::noteError(const std::string& id, xmpp_stanza_t* stanza) {
    if (id == m_archiveQueryId) {
        m_archivePlaceGone = child(child(stanza, "error", nullptr), "item-not-found",
                                   XmppNs::kStanzaErrors) != nullptr;
    }
}

void XmppStoreHandOff::keep(XmppStanzaReader::Incoming incoming, bool fromArchive) {
    auto store = m_link.store();
    if (!store) {
        return;
    }
    if (m_behind && !fromArchive && !incoming.archiveId.empty()) {
        // After the place in the archive: stored from there, in order.
        if (!m_readingAgain) {
            readAgain();
        }
        return;
    }
    Arrived entry = XmppStoreHandOff::entry(Step::Store, store, incoming.archiveId);
    if (!incoming.invitation.empty()) {
        // Only the room knows its members: ask it, as a member, before going on.
        entry.step = Step::WaitRoom;
        entry.room = incoming.invitation;
        entry.invitation = true;
        entry.roomAsk = ++m_roomAsks;
        m_arrived.push_back(std::move(entry));
        readRoom(incoming.invitation);
        return;
    }
    ImMessage& message = entry.message;
    message.direction = ImMessageDirection::Receive;
    message.senderUserId = incoming.sender;
    message.conversationType = ImConversationType::Private;
    message.targetId = incoming.sender;
    if (!incoming.discussionId.empty()) {
        message.conversationType = ImConversationType::Discussion;
        message.targetId = incoming.discussionId;
        // Members change, whoever changes them (an owner on any client removes
        // one the store still lists): ask the room, then keep the message only
        // if the sender is one of them. What came after it waits its turn.
        entry.step = Step::WaitRoom;
        entry.room = incoming.discussionId;
        entry.roomAsk = ++m_roomAsks;
    }
    if (!incoming.voiceBytes.empty()) {
        message.voiceDuration = incoming.voiceDuration;
        message.voicePath = store->voiceDirectory() + "/" + XmppLink::randomHex(24) + ".amr";
        if (!Paths::writeFileAtomically(message.voicePath, incoming.voiceBytes, 0600)) {
            message.voicePath.clear();
            entry.step = Step::Hold;
        }
    } else {
        message.text = std::move(incoming.text);
    }
    message.sentTime = incoming.sentTime > 0 ? incoming.sentTime : XmppLink::wallNow();
    entry.remoteId = std::move(incoming.remoteId);
    entry.senderInfo = std::move(incoming.senderInfo);
    bool waits = entry.step == Step::WaitRoom;
    m_arrived.push_back(std::move(entry));
    if (waits) {
        readRoom(incoming.discussionId);
    }
}

void XmppStoreHandOff::readRoom(const std::string& discussionId) {
    if (m_roomsRead.count(discussionId)) {
        return;  // being read: what came since waits for the next reading
    }
    m_roomsRead[discussionId] = m_roomAsks;
    std::uint64_t signIn = m_signIn;
    auto read = [this, discussionId, signIn](const ImDiscussion&) {
        if (signIn == m_signIn) {
            roomRead(discussionId, RoomAnswer::Read);
        }
    };
    auto failed = [this, discussionId, signIn](ImError) {
        if (signIn != m_signIn) {
            return;
        }
        if (!m_link.signedIn()) {
            roomRead(discussionId, RoomAnswer::ConnectionGone);
        } else {
            roomRead(discussionId, m_link.answering() ? RoomAnswer::Refused : RoomAnswer::TimedOut);
        }
    };
    bool invitation = std::any_of(m_arrived.begin(), m_arrived.end(), [&](const Arrived& entry) {
        return entry.step == Step::WaitRoom && entry.room == discussionId && entry.invitation;
    });
    if (invitation) {
        // The room's name and members, kept, and its conversation listed.
        m_rooms.load(discussionId, std::move(read), std::move(failed));
    } else {
        // The lists as the room gives them after the arrivals, not an answer
        // already on its way (asked for before they came).
        m_rooms.withCurrentMembers(discussionId, std::move(read), std::move(failed));
    }
}

void XmppStoreHandOff::roomRead(const std::string& discussionId, RoomAnswer answer) {
    auto reading = m_roomsRead.find(discussionId);
    if (reading == m_roomsRead.end()) {
        return;
    }
    std::uint64_t decided = reading->second;
    m_roomsRead.erase(reading);
    if (answer == RoomAnswer::ConnectionGone) {
        // The connection went: what waits, and all behind it, is left for the
        // next sign-in to read again in order.
        auto waiting = std::find_if(m_arrived.begin(), m_arrived.end(), [&](const Arrived& entry) {
            return entry.step == Step::WaitRoom && entry.room == discussionId;
        });
        std::for_each(waiting, m_arrived.end(), discard);
        m_arrived.erase(waiting, m_arrived.end());
        storeArrived();
        return;
    }
    bool later = false;  // came while the room was read
    for (auto& entry : m_arrived) {
        if (entry.step != Step::WaitRoom || entry.room != discussionId) {
            continue;
        }
        if (entry.roomAsk > decided) {
            later = true;
            continue;
        }
        if (answer == RoomAnswer::TimedOut && !entry.invitation) {
            // Unchecked, it is not stored, and the place stays before it for the
            // next sign-in; what comes after it goes on.
            entry.step = Step::Hold;
            continue;
        }
        if (answer != RoomAnswer::Read || entry.invitation) {
            entry.step = Step::Pass;  // the read stored what there is to know
            continue;
        }
        auto discussion = entry.store->discussion(discussionId);
        bool member = discussion && XmppRooms::isMember(*discussion, entry.message.senderUserId);
        entry.step = member ? Step::Store : Step::Pass;
    }
    if (later) {
        readRoom(discussionId);
    }
    storeArrived();
}

XmppStoreHandOff::Arrived XmppStoreHandOff::entry(Step step, std::shared_ptr<ImStore> store,
                                                  std::string archiveId) {
    Arrived made;
    made.step = step;
    made.store = std::move(store);
    made.archiveId = std::move(archiveId);
    return made;
}

void XmppStoreHandOff::discard(const Arrived& entry) {
    if (!entry.message.voicePath.empty()) {
        Paths::removeFile(entry.message.voicePath);
    }
}

bool XmppStoreHandOff::storeArrived() {
    std::vector<Arrived> ready;
    while (!m_arrived.empty() && m_arrived.front().step != Step::WaitRoom) {
        ready.push_back(std::move(m_arrived.front()));
        m_arrived.pop_front();
    }
    for (std::size_t first = 0; first < ready.size();) {
        const auto& store = ready[first].store;
        std::vector<ImStore::NewMessage> batch;
        std::vector<Arrived*> batched;
        std::optional<std::string> place;
        std::size_t end = first;
        for (; end < ready.size() && ready[end].store == store; ++end) {
            Arrived& entry = ready[end];
            if (entry.step == Step::Hold) {
                m_placeHeld = true;
            }
            if (entry.step == Step::Store) {
                batch.push_back({entry.message, entry.remoteId});
                batched.push_back(&entry);
            } else {
                discard(entry);
            }
            if (!m_placeHeld && !entry.archiveId.empty()) {
                place = entry.archiveId;
            }
        }
        first = end;
        if (batch.empty() && !place) {
            continue;
        }
        bool written = false;
        auto stored = store->addMessages(std::move(batch), place, &written);
        if (!written) {
            // Neither the messages nor the place: they and all after them come
            // again from the archive.
            for (auto* entry : batched) {
                discard(*entry);
            }
            std::for_each(ready.begin() + static_cast<std::ptrdiff_t>(end), ready.end(), discard);
            fallBehind();
            return false;
        }
        for (std::size_t i = 0; i < batched.size(); ++i) {
            if (!stored[i]) {
                discard(*batched[i]);
                continue;
            }
            auto row = store->conversation(stored[i]->conversationType, stored[i]->targetId);
            m_report(*stored[i], !(row && row->muted), batched[i]->senderInfo);
        }
    }
    return true;
}
