#pragma once

#include <cstddef>
#include <optional>
#include <utility>

// The memory of the picture decodes under way, on any thread, together: each decode
// counts what it will hold (its decoder's buffers and the pixels it makes) from the
// picture's header before it starts, waits while the others hold too much for it to
// fit, and is refused when it could never fit.
namespace DecodeMemory {

// The pixels of the largest picture (4096 x 4096) and a quarter more: a baseline
// photo decodes whole, a progressive one (its coefficients held whole) small.
constexpr std::size_t kDefaultBytes = 80u << 20;

// What one decode holds until it ends; gives it back when destroyed.
class Turn {
public:
    explicit Turn(std::size_t bytes) : m_bytes(bytes) {}
    Turn(Turn&& other) noexcept : m_bytes(other.m_bytes) { other.m_bytes = 0; }
    Turn& operator=(Turn&& other) noexcept {
        std::swap(m_bytes, other.m_bytes);  // what this held goes with the other
        return *this;
    }
    ~Turn();
    std::size_t bytes() const { return m_bytes; }

private:
    std::size_t m_bytes;
};

// Waits until `bytes` fit beside the decodes under way; none when they never fit.
std::optional<Turn> take(std::size_t bytes);
// Whether `bytes` fit in the budget at all.
bool couldFit(std::size_t bytes);

void setBytes(std::size_t bytes);
std::size_t bytes();
// Held by the decodes under way now.
std::size_t heldBytes();
// Decodes waiting for their turn now.
std::size_t waiting();
// Decodes that had their turn so far (each decode of a picture takes one).
std::size_t turnsTaken();

}  // namespace DecodeMemory
