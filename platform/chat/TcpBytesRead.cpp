#include "platform/chat/TcpBytesRead.h"

// The kernel's own TCP_INFO, which counts the bytes received.
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstddef>

std::optional<std::uint64_t> tcpBytesRead(int socket) {
    // Received first: what comes between the two looks is counted unread only.
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) {
        return std::nullopt;
    }
    int unread = 0;
    if (::ioctl(socket, FIONREAD, &unread) != 0 || unread < 0) {
        return std::nullopt;
    }
    return info.tcpi_bytes_received - static_cast<std::uint64_t>(unread);
}
