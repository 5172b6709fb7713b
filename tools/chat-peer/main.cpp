// A command-line chat peer: signs in as a member and sends a text or a voice
// file to a member or a discussion, or prints what it receives.
//
//   ZANTOR_CHAT_TOKEN=<memberId>:<secret> zantor-chat-peer [--chat HOST:PORT]
//       [--chat-domain DOMAIN] COMMAND
//   send MEMBER TEXT            send-discussion ID TEXT
//   send-voice MEMBER FILE      (FILE: .amr, or .wav of 8 kHz 16-bit mono)
//   create-discussion NAME MEMBER...   prints the new discussion's id
//   send-lines                  sends each line of standard input in turn:
//                               "MEMBER<tab>TEXT" or "discussion:ID<tab>TEXT"
//   listen [SECONDS]            prints "FROM<tab>CONVERSATION<tab>TEXT" lines
//
// The token comes from the environment so that it never shows in a process list.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/chat/AmrAudio.h"
#include "platform/chat/XmppImTransport.h"

namespace {

// Exit status for a malformed command line; chat failures return 1 and success returns 0.
constexpr int kUsage = 2;

int usage() {
    std::cerr << "usage: ZANTOR_CHAT_TOKEN=<memberId>:<secret> zantor-chat-peer [--chat HOST:PORT]"
                 " [--chat-domain DOMAIN]\n"
                 "       send MEMBER TEXT | send-discussion ID TEXT | send-voice MEMBER FILE |"
                 " create-discussion NAME MEMBER... | send-lines | listen [SECONDS]\n";
    return kUsage;
}

// One answer from the kit's thread, waited for with a deadline.
template <typename T>
class Answer {
public:
    // Each call overwrites the stored value and wakes the waiter, so wait returns whatever was set
    // last before it reads the value.
    void set(T value) {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
        m_ready.notify_all();
    }
    // Returns nullopt when nothing was set before the deadline, otherwise the stored value. The
    // predicate also covers a value set before the wait started and any spurious wakeup.
    std::optional<T> wait(double seconds) {
        std::unique_lock lock(m_mutex);
        // Seconds become whole milliseconds, e.g. 15 gives 15000; a fraction below one millisecond
        // is dropped.
        m_ready.wait_for(lock, std::chrono::milliseconds(static_cast<long long>(seconds * 1000)),
                         [&] { return m_value.has_value(); });
        return m_value;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::optional<T> m_value;
};

std::optional<std::string> voiceBytes(const std::string& path) {
    // Only a name that ends in ".wav" and is longer than that suffix is decoded as PCM and encoded
    // to AMR. Anything else is sent as its raw bytes.
    if (path.size() > 4 && path.substr(path.size() - 4) == ".wav") {
        auto pcm = AmrAudio::readWav(path);
        // An unreadable or unsuitable WAV gives nullopt, the same result as a missing file below.
        return pcm ? AmrAudio::encode(*pcm) : std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Reads the whole file unchanged. The extra parentheses keep this from parsing as a function
    // declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each line of standard input, in turn once the one before was confirmed.
int sendLines(XmppImTransport& kit) {
    std::string line;
    // Discussion ids already fetched in this run, so each discussion is looked up once however
    // many lines target it.
    std::vector<std::string> known;
    while (std::getline(std::cin, line)) {
        auto tab = line.find('\t');
        if (tab == std::string::npos) {
            // A line without a tab has no target and is skipped silently.
            continue;
        }
        std::string target = line.substr(0, tab);
        auto type = ImConversationType::Private;
        // rfind at position 0 tests only for the prefix: "discussion:42" becomes target "42" with
        // type Discussion.
        if (target.rfind("discussion:", 0) == 0) {
            type = ImConversationType::Discussion;
            target = target.substr(std::string("discussion:").size());
            if (std::find(known.begin(), known.end(), target) == known.end()) {
                Answer<bool> fetched;
                kit.fetchDiscussion(
                    target, [&](const ImDiscussion&) { fetched.set(true); },
                    [&](ImError) { fetched.set(false); });
                // A discussion that cannot be fetched within 15 seconds ends the run with status
                // 1, and none of the later lines are sent.
                if (!fetched.wait(15).value_or(false)) {
                    std::cerr << "no such discussion: " << target << "\n";
                    return 1;
                }
                known.push_back(target);
            }
        }
        // Everything after the first tab is the text, so any further tabs stay inside the message.
        Answer<bool> sent;
        kit.sendTextMessage(
            type, target, line.substr(tab + 1), [&](const ImMessage&) { sent.set(true); },
            [&](ImError error) {
                std::cerr << "not sent (error " << static_cast<int>(error) << ")\n";
                sent.set(false);
            });
        // Waiting here, before the next getline, keeps the messages in input order and stops at
        // the first one not confirmed in time.
        if (!sent.wait(15).value_or(false)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    XmppImConfig config = XmppImConfig::fromSettings();
    // Options come only before the command, as flag-value pairs, and each pass consumes two
    // arguments. A lone trailing flag is left for the command checks below.
    while (args.size() >= 2 && (args[0] == "--chat" || args[0] == "--chat-domain")) {
        // For --chat the address must parse, and for --chat-domain the value must be non-empty;
        // either failure prints the usage.
        if (args[0] == "--chat" ? !config.setAddress(args[1]) : args[1].empty()) {
            return usage();
        }
        if (args[0] == "--chat-domain") {
            config.domain = args[1];
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    const char* token = std::getenv("ZANTOR_CHAT_TOKEN");
    if (!token || args.empty()) {
        return usage();
    }
    // A private store folder for this run, made by mkdtemp and removed at the end after the kit is
    // gone.
    std::string folder = (std::filesystem::temp_directory_path() / "zantor-chat-peer-XXXXXX");
    if (!::mkdtemp(folder.data())) {
        return 1;
    }
    config.storeDirectory = folder;
    int status = 0;
    {
        // The kit lives in this inner scope, so it is destroyed before its store folder is removed
        // below.
        XmppImTransport kit(config);
        Answer<bool> connected;
        kit.connect(
            std::string(token), [&](const std::string&) { connected.set(true); },
            [&](ImConnectError error) {
                std::cerr << (error == ImConnectError::TokenIncorrect ? "token refused\n"
                                                                      : "server unreachable\n");
                connected.set(false);
            });
        // A refused token, or no answer within 15 seconds, gives status 1 before any command runs.
        if (!connected.wait(15).value_or(false)) {
            status = 1;
        } else if (args[0] == "listen") {
            // Without a duration the listener runs for 1e9 seconds. A non-numeric argument reads
            // as 0, so the wait returns at once.
            double seconds = args.size() > 1 ? std::atof(args[1].c_str()) : 1e9;
            std::mutex printing;
            kit.setMessageHandler([&](const ImMessage& message, bool) {
                // Keeps output lines whole if messages are delivered from more than one thread.
                std::lock_guard lock(printing);
                std::cout << message.senderUserId << '\t'
                          << (message.conversationType == ImConversationType::Discussion
                                  ? message.targetId
                                  : std::string("-"))
                          << '\t'
                          << (message.isVoice()
                                  ? "[语音] " + std::to_string(message.voiceDuration) + "s " +
                                        message.voicePath
                                  : message.text)
                          << std::endl;
            });
            // Nothing ever sets this answer, so the wait simply sleeps for the full duration.
            Answer<bool> never;
            never.wait(seconds);
            // Clears the handler before the block ends, so no later callback refers to the local
            // mutex.
            kit.setMessageHandler(nullptr);
        } else if (args[0] == "create-discussion" && args.size() >= 3) {
            Answer<std::string> made;
            kit.createDiscussion(
                args[1], std::vector<std::string>(args.begin() + 2, args.end()),
                [&](const ImDiscussion& discussion) { made.set(discussion.discussionId); },
                [&](ImError error) {
                    std::cerr << "not created (error " << static_cast<int>(error) << ")\n";
                    made.set("");
                });
            // An empty id, whether from the error callback or a timeout, counts as a failure.
            const std::string id = made.wait(15).value_or("");
            if (id.empty()) {
                status = 1;
            } else {
                std::cout << id << std::endl;
            }
        } else if (args[0] == "send-lines" && args.size() == 1) {
            status = sendLines(kit);
        } else if (args.size() == 3 &&
                   (args[0] == "send" || args[0] == "send-discussion" || args[0] == "send-voice")) {
            auto type = args[0] == "send-discussion" ? ImConversationType::Discussion
                                                     : ImConversationType::Private;
            Answer<bool> sent;
            auto ok = [&](const ImMessage&) { sent.set(true); };
            auto failed = [&](ImError error) {
                std::cerr << "not sent (error " << static_cast<int>(error) << ")\n";
                sent.set(false);
            };
            if (type == ImConversationType::Discussion) {
                // The discussion's members come from the room.
                Answer<bool> known;
                // The result of this fetch is not checked: the send below is attempted after at
                // most 15 seconds either way.
                kit.fetchDiscussion(
                    args[1], [&](const ImDiscussion&) { known.set(true); },
                    [&](ImError) { known.set(false); });
                known.wait(15);
            }
            if (args[0] == "send-voice") {
                auto bytes = voiceBytes(args[2]);
                if (!bytes) {
                    std::cerr << "cannot read the voice file\n";
                    // An unreadable voice file sets the answer at once, so the wait below returns
                    // false without delay.
                    sent.set(false);
                } else {
                    kit.sendVoiceMessage(type, args[1], *bytes, ok, failed);
                }
            } else {
                kit.sendTextMessage(type, args[1], args[2], ok, failed);
            }
            // Status is 0 only when the server confirmed the message within 15 seconds.
            status = sent.wait(15).value_or(false) ? 0 : 1;
        } else {
            status = usage();
        }
    }
    // Every command path falls through to here, failures included, so the store folder is removed
    // in each case.
    std::filesystem::remove_all(folder);
    return status;
}
