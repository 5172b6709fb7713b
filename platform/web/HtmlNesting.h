#pragma once

#include <string>

// Pages nested past any real page's depth (a hostile "<div><div><div>..." chain)
// would take the layout engine minutes; their deepest tags are dropped, their
// text kept.
namespace HtmlNesting {

constexpr int kMaxDepth = 64;

// The page with the tags that would open elements deeper than maxDepth (and their
// end tags) left out. Elements that close themselves implicitly (p, li, td, ...)
// and void elements do not count. Pages within the depth come back unchanged.
std::string limited(const std::string& html, int maxDepth = kMaxDepth);

}  // namespace HtmlNesting
