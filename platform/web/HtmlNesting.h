#pragma once

#include <string>

#include "platform/foundation/CheckedBuild.h"

// A page as the engine's parser builds it, within what a page may take: the parser
// stopped at its budget as it builds (BoundedHtmlParse), the tree no deeper than
// any real page (a hostile "<div><div><div>..." chain, or "<div></x>" repeated,
// whose end tags the parser ignores, would take the layout engine minutes), and its
// elements within the page's count.
namespace HtmlNesting {

// Levels of elements, html and body included, counted on the tree the parser builds.
constexpr int kMaxDepth = 128;
// Processor time that parsing one page may take, in seconds.
constexpr double kMaxParseSeconds = 1 * CheckedBuild::kSlowdown;

// The page unchanged when the parser builds it within its bytes, its recorded errors
// and the depth. Otherwise the markup of the tree it builds: from the longest start
// of the page it builds within its bytes and time, elements deeper than maxDepth
// left out with their text kept (those that hold no elements, pictures and scripts,
// kept), up to the count of the page's elements, each element closed where the
// parser closed it.
std::string limited(const std::string& html, int maxDepth = kMaxDepth);

}  // namespace HtmlNesting
