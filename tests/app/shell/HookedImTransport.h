#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/chat/LocalImTransport.h"

// The in-process chat service with a hook on connect: the hook sees the token and
// the callbacks and decides whether the service answers as usual.
class HookedImTransport : public LocalImTransport {
public:
    // Returns true when it took the connect over (the service then answers nothing).
    using Hook = std::function<bool(const std::optional<std::string>& token,
                                    ImConnectSuccess& success, ImConnectFailure& failure)>;

    explicit HookedImTransport(Hook hook) : m_hook(std::move(hook)) {}

    void connect(const std::optional<std::string>& token, ImConnectSuccess success,
                 ImConnectFailure failure) override {
        if (m_hook && m_hook(token, success, failure)) {
            return;
        }
        LocalImTransport::connect(token, std::move(success), std::move(failure));
    }

private:
    Hook m_hook;
};
