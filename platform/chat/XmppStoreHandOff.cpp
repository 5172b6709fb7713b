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
// Scheduled waits kept for scheduledRetries().
constexpr std::size_t kScheduledKept = 32;
// A room's place that is a time, not an archive id: where a membership began
// that a room's invitation told of (its archive ids are the server's own).
constexpr std::string_view kSincePlace = "since:";

}  // namespace

XmppStoreHandOff::XmppStoreHandOff(XmppLink& link, XmppRooms& rooms, RetryDelays retryDelays,
                                   Report report, WriteFailed writeFailed)
    : m_link(link),
      m_rooms(rooms),
      m_report(std::move(report)),
      m_writeFailed(std::move(writeFailed)),
      m_retryDelays(retryDelays),
      m_retryDelay(retryDelays.first) {}

// Until the initial presence the server keeps new messages for the member in
// the archive instead of passing them on, and a room passes on its messages only
// to those in it. The kit reads each archive from the newest message it stored
// from there (a store without a place from the archive's start, or a room's from
// where its invitation says he was added), then asks for what came since together with the
// presence or the room's entry: the server handles both at once, so nothing
// falls between them and each conversation's messages are stored in the order
// they came. The archives alone serve catch-up: the server keeps no offline copy
// that a device would have to take and clear, and a room keeps what its members
// wrote while they were members, whoever has left since.
void XmppStoreHandOff::catchUp() {
    ++m_signIn;
    for (const auto& entry : m_arrived) {
        discard(entry);  // not stored: the archive has it from the place on
    }
    m_arrived.clear();
    m_roomsLoading.clear();
    m_roomsChecking.clear();
    m_begun.clear();
    m_archiveQueryId.clear();
    m_archiveFrom.clear();
    m_presenceSent = false;
    m_ownRead = false;
    m_heldPlaces.clear();
    m_roomsRead.clear();
    m_roomQueue.clear();
    m_behind.clear();
    m_ownAgain = false;
    m_retryAt.reset();
    m_retryDelay = m_retryDelays.first;
    m_rooms.reset();
    auto store = m_link.store();
    if (!store) {
        sendPresence();
        return;
    }
    queryArchive(store, {"", store->archiveCursor().value_or(""), ""}, false);
}

void XmppStoreHandOff::readRoom(const std::string& discussionId) {
    if (std::find(m_roomQueue.begin(), m_roomQueue.end(), discussionId) == m_roomQueue.end()) {
        m_roomQueue.push_back(discussionId);
    }
    readNextRoom();
}

void XmppStoreHandOff::roomLeft(const std::string& discussionId) {
    m_roomsRead.erase(discussionId);
}

void XmppStoreHandOff::readNextRoom() {
    auto store = m_link.store();
    // One archive at a time, the member's own first.
    if (m_ownAgain && store && m_link.signedIn() && m_archiveQueryId.empty()) {
        m_behind.insert("");
        readAgain();
        return;
    }
    if (!store || !m_link.signedIn() || !m_archiveQueryId.empty() || !m_ownRead ||
        m_behind.count("")) {
        return;
    }
    while (!m_roomQueue.empty()) {
        std::string room = m_roomQueue.front();
        m_roomQueue.pop_front();
        if (!store->discussion(room) || (m_roomsRead.count(room) && !m_behind.count(room))) {
            continue;  // left, or read already
        }
        if (m_roomsLoading.count(room) || m_roomsChecking.count(room)) {
            continue;  // read once its invitation tells where the member's reading starts
        }
        Reading reading{room, store->roomPlace(room).value_or(""), ""};
        if (reading.after.starts_with(kSincePlace)) {
            reading.since = reading.after.substr(kSincePlace.size());
            reading.after.clear();
        }
        queryArchive(store, reading, false);
        return;
    }
}

bool XmppStoreHandOff::entered(const std::string& archive) const {
    return archive.empty() ? m_presenceSent : m_rooms.entered(archive);
}

void XmppStoreHandOff::queryArchive(const std::shared_ptr<ImStore>& store, Reading reading,
                                    bool enter) {
    std::string id = m_link.nextId('r');
    ++m_archiveReads;
    if (reading.archive.empty()) {
        m_ownAgain = false;  // this reading holds what came before it
    }
    m_archiveQueryId = id;
    m_archiveFrom = reading.archive.empty() ? std::string() : m_rooms.roomJid(reading.archive);
    m_archivePlaceGone = false;
    m_archiveRefused = false;
    // The member's own archive is the server's to answer for; a room's, the room's.
    m_link.expect(id, m_archiveFrom,
                  [this, store, reading, id, signIn = m_signIn](xmpp_stanza_t* answer) {
                      if (!m_link.signedIn() || signIn != m_signIn || m_archiveQueryId != id) {
                          return;  // the connection went; the next one starts again
                      }
                      m_archiveQueryId.clear();
                      m_archiveFrom.clear();
                      pageAnswered(store, reading, answer);
                  });
    // The query and the entry in one write, which the server reads and handles
    // at once: no message lands between the two.
    std::string batch = XmppStanzaWriter::archiveQuery(id, reading.after, kArchivePage,
                                                       m_archiveFrom, reading.since);
    if (enter && reading.archive.empty()) {
        m_presenceSent = true;
        batch += XmppStanzaWriter::kInitialPresence;
    } else if (enter) {
        batch += m_rooms.entering(reading.archive);
    }
    m_link.sendRaw(batch);
}

void XmppStoreHandOff::pageAnswered(const std::shared_ptr<ImStore>& store, const Reading& reading,
                                    xmpp_stanza_t* answer) {
    const std::string& archive = reading.archive;
    if (!answer && m_archivePlaceGone && !reading.after.empty()) {
        // The archive no longer keeps the place: all it keeps came later.
        queryArchive(store, {archive, "", reading.since}, false);
        return;
    }
    if (!answer && m_archivePlaceGone && !archive.empty()) {
        // Not even the start of a room's archive: the room is not there.
        m_behind.erase(archive);
        m_rooms.end(archive);
        readNextRoom();
        return;
    }
    if (!answer && m_archiveRefused && !archive.empty()) {
        // The room no longer lets the member read it: he is no longer a member,
        // and the discussion leaves this device too.
        m_behind.erase(archive);
        m_rooms.out(archive);
        readNextRoom();
        return;
    }
    if (!answer && m_behind.count(archive)) {
        scheduleRetry();  // read again from the store's place
        return;
    }
    if (!answer) {
        // Read again from the same place at the next sign-in; what comes until
        // then must not move the place past the unread.
        m_arrived.push_back(entry(Step::Hold, store, archive));
        storeArrived();
        if (archive.empty()) {
            if (!m_presenceSent) {
                sendPresence();
            }
            readingDone(archive);
        } else {
            readNextRoom();
        }
        return;
    }
    xmpp_stanza_t* fin = child(answer, "fin", XmppNs::kMam);
    std::string last = textOf(child(child(fin, "set", XmppNs::kRsm), "last", nullptr));
    // The place moves once the page's messages before it are stored.
    if (!last.empty()) {
        m_arrived.push_back(entry(Step::Pass, store, archive, last));
    }
    if (!storeArrived()) {
        return;  // left to the archive from the place
    }
    bool complete = attr(fin, "complete") == "true" || last.empty();
    if (!complete || !entered(archive)) {
        Reading next = reading;
        next.after = last.empty() ? reading.after : last;
        queryArchive(store, next, complete);
        return;
    }
    readingDone(archive);
}

void XmppStoreHandOff::readingDone(const std::string& archive) {
    // Everything that came live meanwhile was in these pages; what comes from
    // here on is newer.
    m_behind.erase(archive);
    if (archive.empty()) {
        m_ownRead = true;
        for (const auto& room :
             m_link.store() ? m_link.store()->discussionIds() : std::vector<std::string>{}) {
            if (std::find(m_roomQueue.begin(), m_roomQueue.end(), room) == m_roomQueue.end()) {
                m_roomQueue.push_back(room);
            }
        }
    } else {
        m_roomsRead.insert(archive);
    }
    registerBegun();
    if (m_behind.empty()) {
        m_retryAt.reset();
        m_retryDelay = m_retryDelays.first;
    }
    readNextRoom();
}

void XmppStoreHandOff::readAgain() {
    auto store = m_link.store();
    if (!store || !m_link.signedIn() || !m_archiveQueryId.empty()) {
        return;
    }
    if (m_behind.count("")) {
        queryArchive(store, {"", store->archiveCursor().value_or(""), ""}, false);
        return;
    }
    for (const auto& room : m_behind) {
        readRoom(room);
    }
}

void XmppStoreHandOff::scheduleRetry() {
    if (m_retryAt) {
        return;
    }
    m_retryAt = Clock::now() + m_retryDelay;
    {
        std::lock_guard lock(m_scheduledMutex);
        m_scheduled.push_back(m_retryDelay);
        if (m_scheduled.size() > kScheduledKept) {
            m_scheduled.pop_front();
        }
    }
    m_retryDelay = std::min<Clock::duration>(m_retryDelay * 2, m_retryDelays.longest);
}

std::vector<XmppStoreHandOff::Clock::duration> XmppStoreHandOff::scheduledRetries() const {
    std::lock_guard lock(m_scheduledMutex);
    return {m_scheduled.begin(), m_scheduled.end()};
}

void XmppStoreHandOff::retryIfDue(Clock::time_point now) {
    if (!m_retryAt || now < *m_retryAt) {
        return;
    }
    m_retryAt.reset();
    if (!m_behind.empty()) {
        readAgain();
    }
}

void XmppStoreHandOff::fallBehind() {
    bool told = !m_behind.empty();
    // Every archive: what each one brings after the failure is read again.
    m_behind.insert("");
    if (auto store = m_link.store()) {
        for (const auto& room : store->discussionIds()) {
            m_behind.insert(room);
        }
    }
    m_archiveQueryId.clear();  // what the query still brings is read again too
    m_archiveFrom.clear();
    m_roomQueue.clear();
    scheduleRetry();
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
        xmpp_stanza_t* error = child(stanza, "error", nullptr);
        m_archivePlaceGone = child(error, "item-not-found", XmppNs::kStanzaErrors) != nullptr;
        // Only the room itself says who may read it.
        m_archiveRefused = child(error, "forbidden", XmppNs::kStanzaErrors) != nullptr &&
                           !m_archiveFrom.empty() && attr(stanza, "from") == m_archiveFrom;
    }
}

void XmppStoreHandOff::keep(XmppStanzaReader::Incoming incoming, bool fromArchive) {
    auto store = m_link.store();
    if (!store) {
        return;
    }
    std::string archive = incoming.discussionId;
    if (!fromArchive && !archive.empty() &&
        (!m_roomsRead.count(archive) || m_behind.count(archive))) {
        // A room's message before its archive was read up to it: stored from
        // there, in order. A room entered without a reading (to send) is read.
        if (!m_behind.count(archive)) {
            readRoom(archive);
        }
        return;
    }
    if (!fromArchive && incoming.fromRoom && !incoming.archiveId.empty()) {
        // Live, a room's invitation has no time of the server's: the member's
        // archive, read again from the store's place, has it with its stamp, as
        // every other device of his reads it. What comes live meanwhile is left
        // to that reading, in order.
        m_behind.insert("");
        m_ownAgain = true;
        readAgain();
        return;
    }
    if (!fromArchive && !incoming.archiveId.empty() && m_behind.count(archive)) {
        // After the place in the archive: stored from there, in order, when the
        // archive is read again (scheduleRetry).
        return;
    }
    Arrived entry = XmppStoreHandOff::entry(Step::Store, store, archive, incoming.archiveId);
    if (!incoming.invitation.empty()) {
        // Only the room knows its members: ask it, as a member, before going on.
        entry.step = Step::WaitRoom;
        entry.room = incoming.invitation;
        entry.inviter = incoming.sender;
        entry.fromRoom = incoming.fromRoom;
        entry.invitationId = incoming.invitationId;
        entry.membershipStart = incoming.membershipStart;
        entry.membershipSince = incoming.membershipSince;
        entry.serial = ++m_serial;
        m_arrived.push_back(std::move(entry));
        loadInvitation(incoming.invitation);
        return;
    }
    ImMessage& message = entry.message;
    message.senderUserId = incoming.sender;
    message.conversationType = ImConversationType::Private;
    if (incoming.own) {
        // Sent on another device (or read back): shown as sent, once, known by
        // its origin id as the device that sent it stored it.
        message.direction = ImMessageDirection::Send;
        message.targetId = incoming.recipient;
        message.originId = incoming.originId;
        message.read = true;
    } else {
        message.direction = ImMessageDirection::Receive;
        message.targetId = incoming.sender;
    }
    if (!incoming.discussionId.empty()) {
        // Its room took it from a member: the store keeps the discussions the
        // member is in.
        message.conversationType = ImConversationType::Discussion;
        message.targetId = incoming.discussionId;
        if (!store->discussion(incoming.discussionId)) {
            entry.step = Step::Pass;
        }
    }
    if (!incoming.voiceBytes.empty() && entry.step == Step::Store) {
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
    m_arrived.push_back(std::move(entry));
}

void XmppStoreHandOff::loadInvitation(const std::string& discussionId) {
    if (!m_roomsLoading.insert(discussionId).second) {
        return;  // being read: the answer serves every invitation to it
    }
    // The room's name and members, kept, and its conversation listed.
    m_rooms.load(
        discussionId,
        [this, discussionId, signIn = m_signIn](const ImDiscussion& discussion) {
            if (signIn == m_signIn) {
                invitationRead(discussionId, RoomAnswer::Read, discussion.memberIdList);
            }
        },
        [this, discussionId, signIn = m_signIn](ImError) {
            if (signIn == m_signIn && m_link.signedIn()) {
                invitationRead(discussionId,
                               m_link.answering() ? RoomAnswer::Refused : RoomAnswer::TimedOut);
            } else if (signIn == m_signIn) {
                invitationRead(discussionId, RoomAnswer::ConnectionGone);
            }
        });
}

void XmppStoreHandOff::invitationRead(const std::string& discussionId, RoomAnswer answer,
                                      const std::vector<std::string>& members) {
    if (!m_roomsLoading.erase(discussionId)) {
        return;
    }
    if (answer == RoomAnswer::ConnectionGone) {
        leaveToNextSignIn(
            std::find_if(m_arrived.begin(), m_arrived.end(), [&](const Arrived& entry) {
                return entry.step == Step::WaitRoom && entry.room == discussionId;
            }));
        storeArrived();
        return;
    }
    auto store = m_link.store();
    for (auto& entry : m_arrived) {
        if (entry.step != Step::WaitRoom || entry.room != discussionId ||
            m_roomsChecking.count(discussionId)) {
            continue;  // the one being checked holds those behind it
        }
        // The read stored what there is to know; unanswered, the invitation is
        // read again at the next sign-in. A member reads the room from when his
        // last membership began: what its members wrote before, or while he was
        // out, was not for him.
        if (answer == RoomAnswer::Read && store && checkMembership(entry, members)) {
            continue;
        }
        entry.step = answer == RoomAnswer::TimedOut ? Step::Hold : Step::Pass;
        if (answer == RoomAnswer::Read && store) {
            store->setRoomStart(discussionId, "");
        }
    }
    readRoom(discussionId);
    storeArrived();
}

bool XmppStoreHandOff::checkMembership(const Arrived& entry,
                                       const std::vector<std::string>& members) {
    std::string room = entry.room;
    std::uint64_t serial = entry.serial;
    // The room's stamp of its own invitation is the server's word; a start is
    // the inviter's: the kit's from a member of the room (as its lists were just
    // read) or passed on by the room, and only as an id its archive holds,
    // never the store's own mark.
    std::optional<std::string> since;
    if (!entry.membershipSince.empty()) {
        since = std::string(kSincePlace) + entry.membershipSince;
    }
    bool fromMember =
        entry.fromRoom || std::find(members.begin(), members.end(), entry.inviter) != members.end();
    std::optional<std::string> start = entry.membershipStart;
    if (!fromMember || (start && start->starts_with(kSincePlace))) {
        start.reset();
    }
    if ((!start && !since) || entry.invitationId.empty()) {
        return false;  // it claims nothing the room vouches for
    }
    ++m_roomsChecking[room];
    auto begin = [this, room, serial, invitationId = entry.invitationId,
                  signIn = m_signIn](std::optional<std::string> place) {
        if (signIn != m_signIn) {
            return;
        }
        if (!place) {
            membershipChecked(serial, room, std::nullopt, RoomAnswer::Read);
            return;
        }
        m_rooms.membershipBegins(
            room, invitationId,
            [this, room, serial, place, invitationId, signIn](std::optional<bool> begins) {
                if (signIn != m_signIn) {
                    return;
                }
                if (begins.value_or(false)) {
                    m_begun[room] = invitationId;
                }
                RoomAnswer answer = begins               ? RoomAnswer::Read
                                    : !m_link.signedIn() ? RoomAnswer::ConnectionGone
                                    : m_link.answering() ? RoomAnswer::Refused
                                                         : RoomAnswer::TimedOut;
                membershipChecked(serial, room, begins.value_or(false) ? place : std::nullopt,
                                  answer);
            });
    };
    if (!start) {
        begin(since);
    } else {
        m_rooms.archiveHas(room, *start,
                           [begin, start, since](bool held) { begin(held ? start : since); });
    }
    return true;
}

void XmppStoreHandOff::membershipChecked(std::uint64_t serial, const std::string& discussionId,
                                         const std::optional<std::string>& place,
                                         RoomAnswer answer) {
    if (--m_roomsChecking[discussionId] <= 0) {
        m_roomsChecking.erase(discussionId);
    }
    auto entry = std::find_if(m_arrived.begin(), m_arrived.end(),
                              [&](const Arrived& arrived) { return arrived.serial == serial; });
    if (entry == m_arrived.end()) {
        return;
    }
    if (answer == RoomAnswer::ConnectionGone) {
        leaveToNextSignIn(entry);
        storeArrived();
        return;
    }
    auto store = m_link.store();
    entry->step = answer == RoomAnswer::TimedOut ? Step::Hold : Step::Pass;
    if (store && place) {
        store->restartRoom(discussionId, *place);
    } else if (store && answer != RoomAnswer::TimedOut) {
        store->setRoomStart(discussionId, "");
    }
    // The invitations to the room behind it ask the room in turn.
    if (std::any_of(m_arrived.begin(), m_arrived.end(), [&](const Arrived& waiting) {
            return waiting.step == Step::WaitRoom && waiting.room == discussionId;
        })) {
        loadInvitation(discussionId);
    }
    registerBegun();
    readRoom(discussionId);
    storeArrived();
}

void XmppStoreHandOff::registerBegun() {
    // Only once the member's own archive is read to its end: an older invitation
    // read again meanwhile must not pass for the one that began his membership.
    const bool readingOwn = !m_archiveQueryId.empty() && m_archiveFrom.empty();
    const bool ownRead = m_ownRead && !m_ownAgain && !m_behind.count("") && !readingOwn;
    for (auto begun = m_begun.begin(); ownRead && begun != m_begun.end();) {
        const std::string& room = begun->first;
        if (m_roomsLoading.count(room) || m_roomsChecking.count(room)) {
            ++begun;
            continue;
        }
        m_rooms.registerMembership(room, begun->second);
        begun = m_begun.erase(begun);
    }
}

void XmppStoreHandOff::leaveToNextSignIn(std::deque<Arrived>::iterator from) {
    std::for_each(from, m_arrived.end(), discard);
    m_arrived.erase(from, m_arrived.end());
}

XmppStoreHandOff::Arrived XmppStoreHandOff::entry(Step step, std::shared_ptr<ImStore> store,
                                                  std::string archive, std::string archiveId) {
    Arrived made;
    made.step = step;
    made.store = std::move(store);
    made.archive = std::move(archive);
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
        std::map<std::string, std::string> roomPlaces;
        std::size_t end = first;
        for (; end < ready.size() && ready[end].store == store; ++end) {
            Arrived& entry = ready[end];
            if (entry.step == Step::Hold) {
                m_heldPlaces.insert(entry.archive);
            }
            if (entry.step == Step::Store) {
                bool own = entry.message.direction == ImMessageDirection::Send;
                batch.push_back({entry.message, entry.remoteId, own});
                batched.push_back(&entry);
            } else {
                discard(entry);
            }
            if (!m_heldPlaces.count(entry.archive) && !entry.archiveId.empty()) {
                if (entry.archive.empty()) {
                    place = entry.archiveId;
                } else {
                    roomPlaces[entry.archive] = entry.archiveId;
                }
            }
        }
        first = end;
        if (batch.empty() && !place && roomPlaces.empty()) {
            continue;
        }
        bool written = false;
        auto stored = store->addMessages(std::move(batch), place, &written, roomPlaces);
        if (!written) {
            // Neither the messages nor the places: they and all after them come
            // again from the archives.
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
            bool own = stored[i]->direction == ImMessageDirection::Send;
            m_report(*stored[i], !own && !(row && row->muted),
                     own ? std::nullopt : batched[i]->senderInfo);
        }
    }
    return true;
}
