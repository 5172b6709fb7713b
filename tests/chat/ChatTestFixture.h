#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/XmppImTransport.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "tests/support/ChatServer.h"
#include "tests/support/TestFolder.h"

// Kits against the program's chat server, each with a store of its own under a
// fresh folder, on the manual clock. Members start each test without history.
// The kit's network waits are real: every wait has a deadline.
class ChatTest : public ::testing::Test {
protected:
    // SQLite's own largest page count: a store given ImStore::setPageLimit(1) (a
    // full disk) has room again.
    static constexpr std::int64_t kNoPageLimit = 1073741823;

    void SetUp() override {
        PlatformReset::resetAll();
        ASSERT_TRUE(ChatServer::shared().running()) << "the chat server did not start";
        ChatServer::shared().forgetHistory();
        m_folder = TestFolder::make("chat-test");
        ASSERT_FALSE(m_folder.empty());
    }

    void TearDown() override {
        m_kits.clear();
        PlatformReset::resetAll();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    ChatServer& server() { return ChatServer::shared(); }

    // A device's kit settings; through another port (a relay's) when given.
    XmppImConfig configFor(const std::string& device, std::optional<int> port = {}) {
        XmppImConfig config;
        config.host = "127.0.0.1";
        config.port = port.value_or(server().port());
        config.domain = ChatServer::kDomain;
        config.storeDirectory = m_folder + "/" + device + "/Library/ImKit";
        config.firstReconnectDelay = 0.1;
        config.maxReconnectDelay = 0.4;
        config.requestTimeout = 5;
        return config;
    }

    // A kit for one device (its own store folder).
    XmppImTransport& makeKit(const std::string& device, std::optional<XmppImConfig> config = {}) {
        m_kits.push_back(std::make_unique<XmppImTransport>(config ? *config : configFor(device)));
        return *m_kits.back();
    }

    void dropKit(XmppImTransport& kit) {
        std::erase_if(m_kits, [&](const auto& owned) { return owned.get() == &kit; });
    }

    struct ConnectOutcome {
        std::optional<std::string> userId;
        std::optional<ImConnectError> error;
    };

    ConnectOutcome connect(XmppImTransport& kit, const std::optional<std::string>& token) {
        ConnectOutcome outcome;
        kit.connect(
            token,
            [&](const std::string& userId) {
                dispatchMain([&outcome, userId] { outcome.userId = userId; });
            },
            [&](ImConnectError error) {
                dispatchMain([&outcome, error] { outcome.error = error; });
            });
        waitFor([&] { return outcome.userId || outcome.error; });
        return outcome;
    }

    // Connects a member on a new device and checks it signed in.
    XmppImTransport& signIn(const std::string& memberId, const std::string& device = {}) {
        auto& kit = makeKit(device.empty() ? memberId : device);
        auto outcome = connect(kit, server().token(memberId));
        EXPECT_EQ(outcome.userId, memberId);
        return kit;
    }

    // Runs the main loop until the condition holds or the deadline passes.
    static bool waitFor(const std::function<bool()>& condition, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            RunLoop::main().runPending();
            RunLoop::main().waitForEvents(0.01);
        }
        return true;
    }

    // Sends a text and waits for the server's answer.
    bool sendText(XmppImTransport& kit, ImConversationType type, const std::string& target,
                  const std::string& text, ImError* error = nullptr) {
        std::optional<bool> sent;
        kit.sendTextMessage(
            type, target, text, [&](const ImMessage&) { dispatchMain([&] { sent = true; }); },
            [&](ImError e) {
                dispatchMain([&, e] {
                    sent = false;
                    if (error) {
                        *error = e;
                    }
                });
            });
        waitFor([&] { return sent.has_value(); });
        return sent.value_or(false);
    }

    // Returns once the server has answered everything the kit asked before: it
    // handles a stream in order.
    static bool roundTrip(XmppImTransport& kit) {
        std::optional<bool> done;
        kit.fetchBlacklist(
            [&](const std::vector<std::string>&) { dispatchMain([&] { done = true; }); },
            [&](ImError) { dispatchMain([&] { done = false; }); });
        waitFor([&] { return done.has_value(); });
        return done.value_or(false);
    }

    // A discussion the kit made with those members (none when it failed).
    static std::optional<ImDiscussion> createDiscussion(ImTransport& kit, const std::string& name,
                                                        const std::vector<std::string>& members) {
        std::optional<ImDiscussion> made;
        kit.createDiscussion(
            name, members, [&](const ImDiscussion& d) { dispatchMain([&made, d] { made = d; }); },
            nullptr);
        waitFor([&] { return made.has_value(); });
        return made;
    }

    // Runs an operation whose answer comes as ImDone/ImFailure; true on success.
    static bool done(const std::function<void(ImDone, ImFailure)>& operation,
                     ImError* error = nullptr) {
        std::optional<bool> ok;
        operation([&] { dispatchMain([&] { ok = true; }); },
                  [&](ImError e) {
                      dispatchMain([&, e] {
                          ok = false;
                          if (error) {
                              *error = e;
                          }
                      });
                  });
        waitFor([&] { return ok.has_value(); });
        return ok.value_or(false);
    }

    static std::optional<ImDiscussion> fetch(XmppImTransport& kit, const std::string& id,
                                             ImError* error = nullptr) {
        std::optional<ImDiscussion> found;
        bool answered = false;
        kit.fetchDiscussion(
            id,
            [&](const ImDiscussion& d) {
                dispatchMain([&, d] {
                    found = d;
                    answered = true;
                });
            },
            [&](ImError e) {
                dispatchMain([&, e] {
                    answered = true;
                    if (error) {
                        *error = e;
                    }
                });
            });
        waitFor([&] { return answered; });
        return found;
    }

    static std::vector<std::string> texts(const std::vector<ImMessage>& messages) {
        std::vector<std::string> out;
        for (const auto& message : messages) {
            out.push_back(message.text);
        }
        return out;
    }

    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
    std::vector<std::unique_ptr<XmppImTransport>> m_kits;
};
