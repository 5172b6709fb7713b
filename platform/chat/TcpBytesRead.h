#pragma once

#include <cstdint>
#include <optional>

// How many bytes the process has read from a connected TCP socket so far: what
// the kernel received on it less what waits unread (none: it does not tell).
// Bytes that arrive while it looks count as not yet read.
std::optional<std::uint64_t> tcpBytesRead(int socket);
