#pragma once

#include <string>

// Where the chat server is and how the kit behaves towards it.
struct XmppImConfig {
    std::string host = "127.0.0.1";
    int port = 5222;
    std::string domain = "zantor.local";
    std::string storeDirectory;  // empty: <home>/Library/ImKit
    double firstReconnectDelay = 1.0;
    double maxReconnectDelay = 60.0;
    double requestTimeout = 15.0;
    // TLS to a server on loopback too (the road to any other host).
    bool tlsOnLoopback = false;
    // Certificates the server's is checked against besides the system's (empty:
    // the system's only).
    std::string trustedCertificates;
    // While the store is behind (a failed write), the first wait before the
    // archives are read again; each next one is twice as long, up to the longest.
    double firstStoreRetryDelay = 0.5;
    double maxStoreRetryDelay = 30.0;

    // "--chat HOST:PORT" and "--chat-domain DOMAIN" (ZANTOR_CHAT, ZANTOR_CHAT_DOMAIN).
    static XmppImConfig fromSettings();
    // "HOST:PORT" with a port from 1 to 65535; false leaves the config alone.
    bool setAddress(const std::string& hostAndPort);
    bool hostIsLoopback() const;
};
