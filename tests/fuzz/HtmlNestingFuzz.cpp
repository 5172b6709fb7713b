// Pages as a hostile service sends them: whatever the markup, a page handed to the
// engine other than as it came is one its parser builds within the parser's bytes
// and no deeper than the depth (elements that hold no others one level below).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/BoundedHtmlParse.h"
#include "platform/web/HtmlNesting.h"

namespace {

constexpr int kDepth = 6;

int depthOf(const GumboNode& document) {
    int deepest = 0;
    std::vector<std::pair<const GumboNode*, int>> stack{{&document, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        const GumboVector& children = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children
                                                                        : node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE)
                stack.emplace_back(child, depth + 1);
        }
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string limited = HtmlNesting::limited(page, kDepth);
    if (limited == page)
        return 0;
    const BoundedHtmlParse parse(limited, std::numeric_limits<double>::infinity());
    if (!parse.output() || depthOf(*parse.output()->document) > kDepth + 1) {
        __builtin_trap();
    }
    return 0;
}
