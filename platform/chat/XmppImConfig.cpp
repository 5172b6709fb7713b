/*
 * Fills the chat config from settings and parses the server address. setAddress splits at the last
 * colon, so a host containing colons keeps them, and it checks the port before touching any field.
 * hostIsLoopback accepts localhost, ::1 or any dotted 127.x.x.x address.
 */
#include "platform/chat/XmppImConfig.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>

#include "platform/foundation/Settings.h"

XmppImConfig XmppImConfig::fromSettings() {
    XmppImConfig config;
    config.setAddress(Settings::get("chat", "127.0.0.1:5222"));
    std::string domain = Settings::get("chat.domain", "zantor.local");
    // An empty domain setting keeps the default.
    if (!domain.empty()) {
        config.domain = domain;
    }
    return config;
}

bool XmppImConfig::setAddress(const std::string& hostAndPort) {
    auto colon = hostAndPort.rfind(':');
    // A colon at 0 would leave an empty host.
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    std::string portText = hostAndPort.substr(colon + 1);
    // At most five digits keeps stoi from throwing on overflow; "99999" parses and then fails the
    // range check.
    if (portText.empty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    int value = std::stoi(portText);
    if (value < 1 || value > 65535) {
        return false;
    }
    host = hostAndPort.substr(0, colon);
    port = value;
    return true;
}

bool XmppImConfig::hostIsLoopback() const {
    if (host == "localhost" || host == "::1") {
        return true;
    }
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}
