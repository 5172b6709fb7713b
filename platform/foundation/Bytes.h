#pragma once

#include <cstdint>
#include <vector>

// Raw bytes: file contents, HTTP bodies, data values.
using Bytes = std::vector<std::uint8_t>;
