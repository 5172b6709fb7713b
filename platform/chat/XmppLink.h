#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/chat/ImStore.h"
#include "platform/chat/ImTypes.h"

struct _xmpp_stanza_t;

// The signed-in connection as the kit's parts use it on the kit thread: whom
// it is signed in as, raw stanzas out, and requests with their answers.
class XmppLink {
public:
    // The answer to a request; null: refused, timed out or the connection went.
    using Answer = std::function<void(_xmpp_stanza_t* answer)>;
    // The address of a request without `to`: the member's own account, for which
    // the server answers.
    static constexpr const char* kOwnAccount = "";

    virtual bool signedIn() const = 0;
    virtual std::string memberId() const = 0;
    // The signed-in member's store (null before one is open).
    virtual std::shared_ptr<ImStore> store() const = 0;
    virtual const std::string& domain() const = 0;
    virtual std::string nextId(char prefix) = 0;
    virtual void sendRaw(const std::string& xml) = 0;
    // Sends a request to an address and waits for the answer with its id from
    // there: anyone may write an id, only the address asked answers (see
    // XmppStanzaReader::cameFrom).
    virtual void request(const std::string& xml, const std::string& id, const std::string& to,
                         Answer done) = 0;
    // Waits for the answer from `to` to a request the caller sends there.
    virtual void expect(const std::string& id, const std::string& to, Answer done) = 0;
    // Whether what is being told of a request comes from the server's answer to
    // it (not a timeout or the connection's end).
    virtual bool answering() const = 0;
    // The condition of the error the server answered with, while that answer is
    // being told (empty: a result, a timeout or the connection's end).
    virtual const std::string& answerError() const = 0;

    std::string jidOf(const std::string& memberId) const { return memberId + "@" + domain(); }
    // False, with the failure told, when not signed in.
    bool requireSignedIn(const ImFailure& failure) const;

    static void fail(const ImFailure& failure, ImError error);
    static std::string randomHex(std::size_t length);
    // The calendar time in seconds.
    static double wallNow();

protected:
    ~XmppLink() = default;
};
