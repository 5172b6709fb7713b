#include "platform/web/BoundedHtmlParse.h"

#include <cstdlib>
#include <ctime>

// Each allocation of the parser, linked to the others so that all of them go at once,
// whether the parser finished or was stopped half-way.
struct alignas(std::max_align_t) BoundedHtmlParse::Block {
    Block* previous;
    Block* next;
    std::size_t size;
};

namespace {

// The clock is read once in this many allocations.
constexpr unsigned kAllocationsPerClockReading = 256;

}  // namespace

double BoundedHtmlParse::threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

BoundedHtmlParse::BoundedHtmlParse(std::string_view html, double deadline, Errors errors,
                                   std::size_t maxBytes)
    : m_errors(errors), m_maxBytes(maxBytes), m_deadline(deadline) {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &BoundedHtmlParse::allocate;
    options.deallocator = &BoundedHtmlParse::deallocate;
    options.userdata = this;
    // Each error holds a copy of the stack of open elements: a page that ends inside
    // thousands of them has thousands of errors at its end.
    options.max_errors = errors == Errors::Recorded ? kMaxErrors : 0;
    // The parser has no way to give up: allocate() jumps back here past its budget,
    // out of the parser's C frames, which hold nothing but blocks counted here.
    if (setjmp(m_stop) == 0)
        m_output = gumbo_parse_with_options(&options, html.data(), html.size());
}

BoundedHtmlParse::~BoundedHtmlParse() {
    // Freed as a whole rather than node by node: the parser's own freeing goes down
    // the tree by recursion, as deep as the tree.
    while (m_blocks) {
        Block* next = m_blocks->next;
        std::free(m_blocks);
        m_blocks = next;
    }
}

bool BoundedHtmlParse::recordedEveryError() const {
    return m_errors == Errors::Recorded && m_output &&
           m_output->errors.length < static_cast<unsigned>(kMaxErrors);
}

void BoundedHtmlParse::stop() {
    std::longjmp(m_stop, 1);
}

void* BoundedHtmlParse::allocate(void* self, std::size_t size) {
    auto* parse = static_cast<BoundedHtmlParse*>(self);
    if (size > parse->m_maxBytes - parse->m_held)
        parse->stop();
    if (++parse->m_allocations % kAllocationsPerClockReading == 0 &&
        threadSeconds() > parse->m_deadline) {
        parse->m_outOfTime = true;
        parse->stop();
    }
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (!block)
        parse->stop();
    block->previous = nullptr;
    block->next = parse->m_blocks;
    block->size = size;
    if (parse->m_blocks)
        parse->m_blocks->previous = block;
    parse->m_blocks = block;
    parse->m_held += size;
    return block + 1;
}

void BoundedHtmlParse::deallocate(void* self, void* pointer) {
    if (!pointer)
        return;
    auto* parse = static_cast<BoundedHtmlParse*>(self);
    Block* block = static_cast<Block*>(pointer) - 1;
    if (block->previous)
        block->previous->next = block->next;
    else
        parse->m_blocks = block->next;
    if (block->next)
        block->next->previous = block->previous;
    parse->m_held -= block->size;
    std::free(block);
}
