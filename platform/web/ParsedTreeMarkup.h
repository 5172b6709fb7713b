#pragma once

#include <gumbo.h>

#include <cstddef>
#include <string>

// A tree as the engine's parser built it, written back as markup that it builds into
// the same tree: every element closed where the parser closed it, so that none is
// implied or opened again and the parser records few errors.
class ParsedTreeMarkup {
public:
    // Levels of elements in the tree, html the first.
    static int depthOf(const GumboOutput& tree);
    // The tree's markup without its comments. Elements deeper than maxDepth are left
    // out, their content kept in their place, but for those that hold no elements
    // (pictures, style, scripts): these stay, one level below. Past maxNodes elements
    // and texts the rest is left out.
    static std::string write(const GumboOutput& tree, int maxDepth, std::size_t maxNodes);
};
