#pragma once

// Debian's cpp-httplib is a compiled library built with TLS, zlib and brotli
// support, and its types change layout with those switches: every user must see
// the same ones as the library, whatever the build passes.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif

#include <httplib.h>
#include <sys/socket.h>

#include <memory>
#include <string>

// Binds the server to host:port (0: a free port) with a deep accept queue. The
// library listens with a backlog of 5, so a burst of connections overflows it and
// the extra clients wait a second for their retry; listen() again raises it.
// Returns the port, or -1.
inline int bindWithDeepBacklog(httplib::Server& server, const std::string& host, int port) {
    auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
    server.set_socket_options([listening](socket_t sock) {
        httplib::default_socket_options(sock);
        *listening = sock;
    });
    int bound = -1;
    if (port == 0) {
        bound = server.bind_to_any_port(host);
    } else if (server.bind_to_port(host, port)) {
        bound = port;
    }
    if (bound > 0 && *listening != INVALID_SOCKET) {
        ::listen(*listening, 128);
    }
    return bound;
}
