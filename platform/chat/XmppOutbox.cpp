#include "platform/chat/XmppOutbox.h"

#include <algorithm>

#include "platform/chat/XmppLink.h"
#include "platform/chat/XmppRooms.h"
#include "platform/chat/XmppStanzaReader.h"
#include "platform/chat/XmppStanzaWriter.h"
#include "platform/chat/XmppStoreHandOff.h"

namespace {

constexpr auto kConfirmDelay = std::chrono::milliseconds(2);

}  // namespace

void XmppOutbox::send(ImMessage message, const std::shared_ptr<ImStore>& store,
                      const std::optional<ImUserInfo>& sender, const std::string& content,
                      ImMessageSuccess success, ImFailure failure) {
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
    return !originId.empty() &&
           std::any_of(m_unconfirmed.begin(), m_unconfirmed.end(), [&](const Outgoing& outgoing) {
               return outgoing.message.originId == originId;
           });
}

void XmppOutbox::write(ImMessage message, const std::shared_ptr<ImStore>& store,
                       const std::vector<std::string>& recipients, const std::string& stanzaContent,
                       ImMessageSuccess success, ImFailure failure) {
    std::vector<std::string> stanzaIds;
    std::string batch;
    for (const auto& recipient : recipients) {
        std::string id = m_link.nextId('m');
        if (message.originId.empty()) {
            message.originId = id;
        }
        stanzaIds.push_back(id);
        batch +=
            message.conversationType == ImConversationType::Discussion
                ? XmppStanzaWriter::groupchatMessage(id, message.originId, recipient, stanzaContent)
                : XmppStanzaWriter::chatMessage(id, message.originId, m_link.jidOf(recipient),
                                                stanzaContent);
    }
    m_link.sendRaw(batch);
    message.direction = ImMessageDirection::Send;
    message.senderUserId = m_link.memberId();
    message.read = true;
    m_unconfirmed.push_back(Outgoing{std::move(message), store, std::move(stanzaIds),
                                     std::move(success), std::move(failure),
                                     RunLoop::main().beginWork()});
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

void XmppOutbox::noteRefused(const std::string& stanzaId) {
    m_failedStanzas[stanzaId] = "error";
}

void XmppOutbox::failAll() {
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
    auto sent = std::make_shared<std::vector<Outgoing>>(std::move(m_unconfirmed));
    m_unconfirmed.clear();
    // The server handles a stream in order: once it answers the ping, every
    // message before it was taken or bounced.
    std::string pingId = m_link.nextId('p');
    m_link.request(XmppStanzaWriter::ping(pingId, m_link.domain()), pingId,
                   [this, sent](_xmpp_stanza_t* answer) { finishSent(std::move(*sent), answer); });
}

void XmppOutbox::finishSent(std::vector<Outgoing> sent, bool answered) {
    std::vector<Outgoing> taken;
    for (auto& outgoing : sent) {
        bool refused = false;
        for (const auto& id : outgoing.stanzaIds) {
            refused |= m_failedStanzas.erase(id) > 0;
        }
        if (!answered || refused) {
            outgoing.work.run([&] {
                XmppLink::fail(outgoing.failure,
                               answered ? ImError::Refused : ImError::NotConnected);
            });
            outgoing.work.end();
            continue;
        }
        outgoing.message.sentTime = XmppLink::wallNow();
        taken.push_back(std::move(outgoing));
    }
    XmppStoreHandOff::forEachStoreBatch(
        taken,
        [](const Outgoing& outgoing) {
            return ImStore::NewMessage{outgoing.message, ""};
        },
        [](Outgoing& outgoing, std::optional<ImMessage>& stored) {
            outgoing.work.run([&] {
                if (!stored) {
                    XmppLink::fail(outgoing.failure, ImError::InvalidArgument);
                } else if (outgoing.success) {
                    outgoing.success(*stored);
                }
            });
            outgoing.work.end();
        });
}
