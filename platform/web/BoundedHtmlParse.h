#pragma once

#include <gumbo.h>

#include <csetjmp>
#include <cstddef>
#include <string_view>

// HTML parsed into the tree the engine's parser builds from it, the parser stopped as
// soon as it holds more than its bytes or runs past its time: every element it makes
// (those the markup implies, those it opens again for unclosed formatting tags, their
// copies), every text and error record is counted as it is allocated, so that a small
// page cannot make it build without end. The parser is the one the engine parses
// with, with its options but for the errors it records.
class BoundedHtmlParse {
public:
    // Bytes the parser may hold at once. Ordinary pages of the most HTML a page is read
    // from hold under 25 MB.
    static constexpr std::size_t kMaxBytes = 32u << 20;
    // Parse errors recorded: each holds the stack of open elements where it occurred.
    static constexpr int kMaxErrors = 1000;

    // The thread's processor time, in seconds, as a deadline is given.
    static double threadSeconds();

    // Whether the parse records its errors (up to kMaxErrors), as the engine's does.
    enum class Errors { Recorded, Ignored };

    // Parses `html`, which must outlive this (the tree points into it); stops past
    // maxBytes or once the thread's processor time passes `deadline`.
    BoundedHtmlParse(std::string_view html, double deadline, Errors errors = Errors::Recorded,
                     std::size_t maxBytes = kMaxBytes);
    ~BoundedHtmlParse();
    BoundedHtmlParse(const BoundedHtmlParse&) = delete;
    BoundedHtmlParse& operator=(const BoundedHtmlParse&) = delete;

    // The whole tree, or null when the parser was stopped.
    const GumboOutput* output() const { return m_output; }
    // Whether the parser was stopped for its time (rather than its bytes).
    bool ranOutOfTime() const { return m_outOfTime; }
    // Whether every error of the page was recorded: the engine's parse of the same
    // markup, which records them all, then holds no more than this one did.
    // Never when errors are ignored.
    bool recordedEveryError() const;

private:
    struct Block;
    static void* allocate(void* self, std::size_t size);
    static void deallocate(void* self, void* pointer);
    [[noreturn]] void stop();

    Block* m_blocks = nullptr;
    Errors m_errors;
    std::size_t m_held = 0;
    std::size_t m_maxBytes;
    double m_deadline;
    unsigned m_allocations = 0;
    bool m_outOfTime = false;
    std::jmp_buf m_stop;
    GumboOutput* m_output = nullptr;
};
