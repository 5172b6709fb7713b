#include "platform/chat/XmppOutbox.h"

#include <algorithm>

#include "platform/chat/XmppLink.h"
#include "platform/chat/XmppStanzaReader.h"
#include "platform/chat/XmppStanzaWriter.h"
#include "platform/chat/XmppStoreHandOff.h"

namespace {

constexpr auto kConfirmDelay = std::chrono::milliseconds(2);

}  // namespace

void XmppOutbox::send(ImMessage message, const std::shared_ptr<ImStore>& store,
                      const std::optional<ImUserInfo>& sender, const std::string& content,
                      ImMessageSuccess success, ImFailure failure) {
    std::string self = m_link.memberId();
    std::vector<std::string> recipients;
    std::string discussionId;
    if (message.conversationType == ImConversationType::Private) {
        if (!XmppStanzaReader::isPlainId(message.targetId)) {
            XmppLink::fail(failure, ImError::InvalidArgument);
            return;
        }
        recipients.push_back(message.targetId);
    } else {
        auto discussion = XmppStanzaReader::isPlainId(message.targetId)
                              ? store->discussion(message.targetId)
                              : std::nullopt;
        if (!discussion) {
            XmppLink::fail(failure, ImError::NotFound);
            return;
        }
        if (std::find(discussion->memberIdList.begin(), discussion->memberIdList.end(), self) ==
            discussion->memberIdList.end()) {
            XmppLink::fail(failure, ImError::NotMember);
            return;
        }
        for (const auto& member : discussion->memberIdList) {
            if (member != self) {
                recipients.push_back(member);
            }
        }
        discussionId = message.targetId;
    }
    std::string kit = XmppStanzaWriter::kitElement(discussionId, sender);
    std::vector<std::string> stanzaIds;
    std::string batch;
    for (const auto& recipient : recipients) {
        std::string id = m_link.nextId('m');
        if (message.originId.empty()) {
            message.originId = id;
        }
        stanzaIds.push_back(id);
        batch += XmppStanzaWriter::chatMessage(id, message.originId, m_link.jidOf(recipient),
                                               content + kit);
    }
    m_link.sendRaw(batch);
    message.direction = ImMessageDirection::Send;
    message.senderUserId = self;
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
