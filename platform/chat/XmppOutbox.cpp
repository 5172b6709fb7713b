/*
 * Carries the member's outgoing messages from the wire to the store. send checks the target, and
 * write puts the stanzas on the connection and queues the message in m_unconfirmed. A moment later
 * confirmSent moves that batch into m_confirming behind one ping. The ping's answer, or failAll,
 * hands the batch to finishSent, which fails bounced or lost messages and moves the rest to
 * m_unstored. storeTaken writes those to the store, tells success once, and keeps what the store
 * refused for a retry, published under a mutex for waitingToStore; the owner's loop must call
 * confirmIfDue and storeIfDue as confirmAt and storeAt come due.
 */
#include "platform/chat/XmppOutbox.h"

#include <algorithm>

#include "platform/chat/XmppLink.h"
#include "platform/chat/XmppRooms.h"
#include "platform/chat/XmppStanzaReader.h"
#include "platform/chat/XmppStanzaWriter.h"
#include "platform/chat/XmppStoreHandOff.h"
#include "platform/foundation/Paths.h"

namespace {

// Counted from the first unconfirmed message: messages written before then share its ping, as
// write never pushes the time back.
constexpr auto kConfirmDelay = std::chrono::milliseconds(2);
// How often the store is tried again for what went out while it took no writes.
constexpr auto kStoreRetryDelay = std::chrono::milliseconds(500);

}  // namespace

void XmppOutbox::send(ImMessage message, const std::shared_ptr<ImStore>& store,
                      const std::optional<ImUserInfo>& sender, const std::string& content,
                      ImMessageSuccess success, ImFailure failure) {
    // A target that is not a plain id is reported as a bad argument for a private chat but as an
    // unknown discussion otherwise.
    if (!XmppStanzaReader::isPlainId(message.targetId)) {
        XmppLink::fail(failure, message.conversationType == ImConversationType::Private
                                    ? ImError::InvalidArgument
                                    : ImError::NotFound);
        return;
    }
    if (message.conversationType == ImConversationType::Private) {
        std::vector<std::string> recipients{message.targetId};
        write(std::move(message), store, recipients, content + XmppStanzaWriter::kitElement(sender),
              std::move(success), std::move(failure));
        return;
    }
    // Only a discussion the member's store knows is sent to; anything else fails as NotFound
    // before the room is entered.
    if (!store->discussion(message.targetId)) {
        XmppLink::fail(failure, ImError::NotFound);
        return;
    }
    // One message to the room, which judges the sender a member as it takes it
    // (a bounce when he no longer is) and passes it on to the others.
    std::string room = m_rooms.roomJid(message.targetId);
    m_rooms.enter(message.targetId);
    std::vector<std::string> recipients{room};
    write(std::move(message), store, recipients, content + XmppStanzaWriter::kitElement(sender),
          std::move(success), std::move(failure));
}

bool XmppOutbox::sending(const std::string& originId) const {
    // An empty origin id never matches; otherwise the batches behind a ping are searched first,
    // then the unconfirmed and unstored queues.
    auto same = [&](const Outgoing& outgoing) { return outgoing.message.originId == originId; };
    // One the store could not take yet is still the outbox's to store.
    if (originId.empty()) {
        return false;
    }
    for (const auto& [ping, sent] : m_confirming) {
        if (std::any_of(sent->begin(), sent->end(), same)) {
            return true;
        }
    }
    return std::any_of(m_unconfirmed.begin(), m_unconfirmed.end(), same) ||
           std::any_of(m_unstored.begin(), m_unstored.end(), same);
}

void XmppOutbox::write(ImMessage message, const std::shared_ptr<ImStore>& store,
                       const std::vector<std::string>& recipients, const std::string& stanzaContent,
                       ImMessageSuccess success, ImFailure failure) {
    std::vector<Stanza> stanzas;
    std::string batch;
    for (const auto& recipient : recipients) {
        // Every stanza gets its own id; when no origin id is given, the first stanza's id becomes
        // it, so with one recipient the two are equal.
        std::string id = m_link.nextId('m');
        if (message.originId.empty()) {
            message.originId = id;
        }
        bool discussion = message.conversationType == ImConversationType::Discussion;
        // A discussion's recipient is already the room JID from send; a member id gets the link's
        // domain through jidOf.
        std::string to = discussion ? recipient : m_link.jidOf(recipient);
        stanzas.push_back({id, to});
        batch += discussion
                     ? XmppStanzaWriter::groupchatMessage(id, message.originId, to, stanzaContent)
                     : XmppStanzaWriter::chatMessage(id, message.originId, to, stanzaContent);
    }
    message.direction = ImMessageDirection::Send;
    message.senderUserId = m_link.memberId();
    message.read = true;
    // Its time until the server's confirmation gives the time it was taken.
    message.sentTime = XmppLink::wallNow();
    // A private message takes its place before it goes, so that an answer that
    // comes before the server's confirmation shows after it. A discussion's text
    // takes the place the room passes it back at, as everyone in it sees it.
    std::int64_t placed = 0;
    // Without a store no row is placed and placed stays 0, which finishSent reads as nothing to
    // remove.
    if (message.conversationType == ImConversationType::Private && store) {
        if (auto sending = store->addSending(message)) {
            placed = sending->messageId;
        }
    }
    m_link.sendRaw(batch);
    // The work opened here keeps the run loop's settle() waiting until finishSent, storeTaken or
    // endedWhileSent ends it.
    m_unconfirmed.push_back(Outgoing{std::move(message), store, std::move(stanzas),
                                     std::move(success), std::move(failure),
                                     RunLoop::main().beginWork(), placed});
    // One confirmation for what is sent within a short while: a request right
    // behind each message would make the server handle it before passing the
    // message on.
    if (!m_confirmAt) {
        m_confirmAt = Clock::now() + kConfirmDelay;
    }
}

void XmppOutbox::confirmIfDue(Clock::time_point now) {
    if (m_confirmAt && now >= *m_confirmAt) {
        confirmSent();
    }
}

void XmppOutbox::noteTaken(const std::string& originId) {
    auto note = [&](std::vector<Outgoing>& sent) {
        for (auto& outgoing : sent) {
            // The |= keeps a message taken once it is marked, and an empty origin id marks
            // nothing. Messages already in m_unstored are not marked, as only finishSent reads the
            // mark.
            outgoing.taken |= !originId.empty() && outgoing.message.originId == originId;
        }
    };
    note(m_unconfirmed);
    for (auto& [ping, sent] : m_confirming) {
        note(*sent);
    }
}

void XmppOutbox::noteRefused(const std::string& stanzaId, const std::string& from) {
    // The condition is recorded as the fixed text "error"; finishSent only checks whether the id
    // is present.
    if (waitsForConfirmation(stanzaId, from)) {
        m_failedStanzas[stanzaId] = "error";
        m_refusalsKept = m_failedStanzas.size();
    }
}

bool XmppOutbox::waitsForConfirmation(const std::string& stanzaId, const std::string& from) const {
    std::string self = m_link.jidOf(m_link.memberId());
    const auto sentAs = [&](const Outgoing& outgoing) {
        return std::any_of(outgoing.stanzas.begin(), outgoing.stanzas.end(), [&](const Stanza& s) {
            return s.id == stanzaId && XmppStanzaReader::cameFrom(from, s.to, self);
        });
    };
    if (std::any_of(m_unconfirmed.begin(), m_unconfirmed.end(), sentAs)) {
        return true;
    }
    return std::any_of(m_confirming.begin(), m_confirming.end(), [&](const auto& request) {
        return std::any_of(request.second->begin(), request.second->end(), sentAs);
    });
}

void XmppOutbox::failAll() {
    // What no ping covers yet fails as NotConnected unless its room passed it back; batches behind
    // a ping are settled when that request's answer comes back null.
    m_confirmAt.reset();
    auto sent = std::move(m_unconfirmed);
    m_unconfirmed.clear();
    finishSent(std::move(sent), false);
}

void XmppOutbox::confirmSent() {
    m_confirmAt.reset();
    if (m_unconfirmed.empty()) {
        return;
    }
    // The batch is shared between m_confirming, which lookups search while it waits, and the
    // answer callback that settles it.
    auto sent = std::make_shared<std::vector<Outgoing>>(std::move(m_unconfirmed));
    m_unconfirmed.clear();
    // The server handles a stream in order: once it answers the ping, every
    // message before it was taken or bounced.
    std::string pingId = m_link.nextId('p');
    m_confirming.emplace(pingId, sent);
    m_link.request(XmppStanzaWriter::ping(pingId, m_link.domain()), pingId, m_link.domain(),
                   [this, sent, pingId](_xmpp_stanza_t* answer) {
                       m_confirming.erase(pingId);
                       // A non-null answer converts to true; null, from a refusal, timeout or the
                       // connection's end, converts to false.
                       finishSent(std::move(*sent), answer);
                   });
}

void XmppOutbox::finishSent(std::vector<Outgoing> sent, bool answered) {
    for (auto& outgoing : sent) {
        bool refused = false;
        for (const auto& stanza : outgoing.stanzas) {
            // Each bounced id is erased as its message settles, so m_failedStanzas holds only ids
            // that still wait.
            refused |= m_failedStanzas.erase(stanza.id) > 0;
        }
        m_refusalsKept = m_failedStanzas.size();
        // A bounce fails the message even if its room passed it back, while without an answer a
        // passed-back message still counts as sent. For example, answered=false with taken=true
        // goes on to be stored, and answered=true with a bounce fails as Refused.
        if ((!answered && !outgoing.taken) || refused) {
            // The row placed in write is removed, so a failed send leaves no row in the
            // conversation.
            if (outgoing.placed) {
                outgoing.store->removeSending(outgoing.placed);
            }
            outgoing.work.run([&] {
                XmppLink::fail(outgoing.failure,
                               answered ? ImError::Refused : ImError::NotConnected);
            });
            outgoing.work.end();
            continue;
        }
        outgoing.message.sentTime = XmppLink::wallNow();
        m_unstored.push_back(std::move(outgoing));
    }
    // Runs even when nothing new arrived, so leftovers from an earlier try are retried now rather
    // than waiting for their timer.
    storeTaken();
}

void XmppOutbox::storeIfDue(Clock::time_point now) {
    if (m_storeAt && now >= *m_storeAt) {
        storeTaken();
    }
}

void XmppOutbox::storeTaken() {
    m_storeAt.reset();
    if (m_unstored.empty()) {
        return;
    }
    // True when this batch holds a message from an earlier failed try. This calls m_writeFailed
    // only when the store starts failing, not on each retry or when new messages join the backlog.
    bool waitedBefore = std::any_of(m_unstored.begin(), m_unstored.end(),
                                    [](const Outgoing& outgoing) { return outgoing.answered; });
    auto taken = std::move(m_unstored);
    m_unstored.clear();
    std::vector<std::pair<Outgoing, std::optional<ImMessage>>> outcomes;
    XmppStoreHandOff::forEachStoreBatch(
        taken,
        [](const Outgoing& outgoing) {
            return ImStore::NewMessage{outgoing.message, ""};
        },
        [&](Outgoing& outgoing, std::optional<ImMessage>& stored) {
            outcomes.emplace_back(std::move(outgoing), std::move(stored));
        });
    // What shows as waiting changes before anyone hears of it.
    std::vector<std::pair<std::shared_ptr<ImStore>, ImMessage>> shown;
    for (const auto& [outgoing, stored] : outcomes) {
        if (!stored && !hasEnded(outgoing)) {
            shown.emplace_back(outgoing.store, outgoing.message);
        }
    }
    {
        std::lock_guard lock(m_shownMutex);
        // The snapshot is replaced whole under the mutex, so readers on other threads see either
        // the old list or the new one.
        m_shownUnstored = std::move(shown);
    }
    for (auto& outcome : outcomes) {
        Outgoing& outgoing = outcome.first;
        const std::optional<ImMessage>& stored = outcome.second;
        // An unstored message whose discussion ended is dropped, failing as NotFound if its sender
        // was not yet told of success.
        if (!stored && endedWhileSent(outgoing)) {
            continue;
        }
        // A message whose success was told on an earlier try reports its stored form through
        // m_storedLate instead.
        if (stored && outgoing.answered) {
            if (m_storedLate) {
                m_storedLate(*stored);
            }
            continue;
        }
        if (stored && outgoing.message.isVoice() &&
            stored->voicePath != outgoing.message.voicePath) {
            // Its room's copy was stored first, with a file of its own.
            Paths::removeFile(outgoing.message.voicePath);
        }
        // Success gets the stored message when there is one, else the unstored message without a
        // message id, and the answered flag means it is told at most once.
        if (!outgoing.answered) {
            // It went out: the sender must not send it again.
            outgoing.work.run([&] {
                if (outgoing.success) {
                    outgoing.success(stored ? *stored : outgoing.message);
                }
            });
            outgoing.work.end();
            outgoing.answered = true;
        }
        // Unstored messages go back in their original order for the next try.
        if (!stored) {
            m_unstored.push_back(std::move(outgoing));
        }
    }
    if (m_unstored.empty()) {
        return;
    }
    m_storeAt = Clock::now() + kStoreRetryDelay;
    if (!waitedBefore && m_writeFailed) {
        m_writeFailed();
    }
}

bool XmppOutbox::hasEnded(const Outgoing& outgoing) {
    // Private messages never count as ended, and a discussion's store is non-null because send
    // checked it before writing.
    return outgoing.message.conversationType == ImConversationType::Discussion &&
           outgoing.store->hasEnded(outgoing.message.targetId);
}

bool XmppOutbox::endedWhileSent(Outgoing& outgoing) {
    if (!hasEnded(outgoing)) {
        return false;
    }
    if (!outgoing.answered) {
        // Only a sender still waiting is told; one already answered as sent hears nothing more.
        outgoing.work.run([&] { XmppLink::fail(outgoing.failure, ImError::NotFound); });
        outgoing.work.end();
    }
    return true;
}

std::vector<ImMessage> XmppOutbox::waitingToStore(const std::shared_ptr<ImStore>& store,
                                                  ImConversationType type,
                                                  const std::string& targetId) const {
    std::lock_guard lock(m_shownMutex);
    std::vector<ImMessage> out;
    for (const auto& [owner, message] : m_shownUnstored) {
        // The store is matched by pointer, so messages waiting for another member's store are not
        // returned.
        if (owner == store && message.conversationType == type && message.targetId == targetId) {
            out.push_back(message);
        }
    }
    return out;
}
