#include "platform/chat/XmppStoreHandOff.h"

#include <strophe.h>

#include <chrono>
#include <thread>

#include "platform/chat/XmppLink.h"
#include "platform/chat/XmppNamespaces.h"
#include "platform/chat/XmppRooms.h"
#include "platform/chat/XmppStanzaWriter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

namespace {

using XmppStanzaReader::attr;
using XmppStanzaReader::child;
using XmppStanzaReader::textOf;

// Archive results per query; the server may give fewer.
constexpr int kArchivePage = 500;
// The longest the main loop waits for the reports of messages being stored.
constexpr auto kReportWait = std::chrono::milliseconds(2);

}  // namespace

XmppStoreHandOff::XmppStoreHandOff(XmppLink& link, XmppRooms& rooms, Report report)
    : m_link(link), m_rooms(rooms), m_report(std::move(report)) {}

// Until the initial presence the server keeps new messages for the member (in
// the archive and offline storage) instead of passing them on. The kit reads the
// archive from the newest message it stored, then asks for what came since
// together with the presence: the server handles both at once, so nothing falls
// between them and the messages are stored in the order they came. A store that
// has no place in the archive yet first takes the archive's newest as its place,
// then what offline storage hands over with the presence.
void XmppStoreHandOff::catchUp() {
    m_archiveQueryId.clear();
    m_presenceSent = false;
    auto store = m_link.store();
    std::optional<std::string> cursor = store ? store->archiveCursor() : std::nullopt;
    if (cursor) {
        queryArchive(store, *cursor, false);
        return;
    }
    std::string id = m_link.nextId('k');
    m_link.request(
        XmppStanzaWriter::archiveMetadataQuery(id), id, [this, store](xmpp_stanza_t* answer) {
            if (!m_link.signedIn() || m_presenceSent) {
                return;
            }
            if (answer && store && !store->archiveCursor()) {
                xmpp_stanza_t* end = child(child(answer, "metadata", XmppNs::kMam), "end", nullptr);
                store->setArchiveCursor(attr(end, "id"));
            }
            sendPresence();
        });
}

void XmppStoreHandOff::queryArchive(const std::shared_ptr<ImStore>& store, const std::string& after,
                                    bool withPresence) {
    std::string id = m_link.nextId('r');
    m_archiveQueryId = id;
    m_archivePlaceGone = false;
    m_presenceSent |= withPresence;
    m_link.request(XmppStanzaWriter::archiveQuery(id, after, kArchivePage) +
                       (withPresence ? XmppStanzaWriter::kInitialPresence : ""),
                   id, [this, store, after, id](xmpp_stanza_t* answer) {
                       if (!m_link.signedIn() || m_archiveQueryId != id) {
                           return;  // the connection went; the next one starts again
                       }
                       m_archiveQueryId.clear();
                       // The page's messages are stored before the place moves past them.
                       storeArrived();
                       if (!answer && m_archivePlaceGone && !after.empty()) {
                           // The archive no longer keeps the place: all it keeps came later.
                           queryArchive(store, "", false);
                           return;
                       }
                       if (!answer) {
                           // Tried again from the same place at the next sign-in.
                           if (!m_presenceSent) {
                               sendPresence();
                           }
                           return;
                       }
                       xmpp_stanza_t* fin = child(answer, "fin", XmppNs::kMam);
                       std::string last =
                           textOf(child(child(fin, "set", XmppNs::kRsm), "last", nullptr));
                       if (!last.empty()) {
                           store->setArchiveCursor(last);
                       }
                       bool complete = attr(fin, "complete") == "true" || last.empty();
                       if (!complete || !m_presenceSent) {
                           queryArchive(store, last.empty() ? after : last, complete);
                       }
                   });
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

void XmppStoreHandOff::keep(XmppStanzaReader::Incoming incoming, bool refreshed) {
    auto store = m_link.store();
    if (!store) {
        return;
    }
    if (!incoming.invitation.empty()) {
        // Only the room knows its members: ask it, as a member, before keeping it.
        m_rooms.load(incoming.invitation, nullptr, nullptr);
        return;
    }
    ImMessage message;
    message.direction = ImMessageDirection::Receive;
    message.senderUserId = incoming.sender;
    message.conversationType = ImConversationType::Private;
    message.targetId = incoming.sender;
    if (!incoming.discussionId.empty()) {
        auto discussion = store->discussion(incoming.discussionId);
        if (!discussion || !XmppRooms::isMember(*discussion, incoming.sender)) {
            // Members change: ask the room once, then keep the message only if the
            // sender is one of them.
            if (!refreshed) {
                std::string discussionId = incoming.discussionId;
                m_rooms.load(
                    discussionId,
                    [this, incoming = std::move(incoming)](const ImDiscussion&) mutable {
                        keep(std::move(incoming), true);
                    },
                    nullptr);
            }
            return;
        }
        message.conversationType = ImConversationType::Discussion;
        message.targetId = incoming.discussionId;
    }
    if (!incoming.voiceBytes.empty()) {
        message.voiceDuration = incoming.voiceDuration;
        message.voicePath = store->voiceDirectory() + "/" + XmppLink::randomHex(24) + ".amr";
        if (!Paths::writeFileAtomically(message.voicePath, incoming.voiceBytes, 0600)) {
            return;
        }
    } else {
        message.text = std::move(incoming.text);
    }
    message.sentTime = incoming.sentTime > 0 ? incoming.sentTime : XmppLink::wallNow();
    m_arrived.push_back(Arrived{std::move(store), std::move(message), std::move(incoming.remoteId),
                                std::move(incoming.archiveId), std::move(incoming.senderInfo)});
}

void XmppStoreHandOff::storeArrived() {
    if (m_arrived.empty()) {
        return;
    }
    auto arrived = std::move(m_arrived);
    m_arrived.clear();
    auto reported = wakeMainForReports();
    forEachStoreBatch(
        arrived,
        [](const Arrived& entry) {
            return ImStore::NewMessage{entry.message, entry.remoteId, entry.archiveId};
        },
        [this](Arrived& entry, std::optional<ImMessage>& stored) {
            if (!stored) {
                if (!entry.message.voicePath.empty()) {
                    Paths::removeFile(entry.message.voicePath);
                }
                return;
            }
            auto row = entry.store->conversation(stored->conversationType, stored->targetId);
            m_report(*stored, !(row && row->muted), entry.senderInfo);
        });
    if (reported) {
        reported->store(true, std::memory_order_release);
    }
}

std::shared_ptr<std::atomic<bool>> XmppStoreHandOff::wakeMainForReports() {
    using Clock = std::chrono::steady_clock;
    RunLoop& loop = RunLoop::main();
    if (!loop.isWaiting()) {
        return nullptr;  // busy: it takes the reports when it gets to them
    }
    // An idle main loop is woken now rather than by the first report, so that
    // its wake-up overlaps the store write; it then waits, briefly and yielding,
    // for the reports (each posts what it shows once the message is stored).
    auto reported = std::make_shared<std::atomic<bool>>(false);
    loop.dispatch([reported] {
        auto until = Clock::now() + kReportWait;
        while (!reported->load(std::memory_order_acquire) && Clock::now() < until) {
            std::this_thread::yield();
        }
    });
    return reported;
}
