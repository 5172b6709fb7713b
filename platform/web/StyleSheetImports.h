#pragma once

#include <map>
#include <string>

// The style sheets a page reads and which sheet imported each, so that a sheet that
// imports itself, sheets that import each other and long chains of imports end: the
// engine reads an imported sheet at once, inside the one importing it, so each of
// these would read sheets without end.
class StyleSheetImports {
public:
    // Sheets inside sheets: the page's own are the first level.
    static constexpr int kMaxDepth = 8;

    // Whether the sheet at `url`, asked for by the sheet at `from` ("" or any address
    // not given here for the page itself), is to be read: not when it is one of the
    // sheets `from` is read inside of (itself included), nor past the depth.
    bool follows(const std::string& url, const std::string& from);

private:
    // Each sheet read, by its address, and the sheet it was last read inside of ("" for
    // the page). Since a sheet is never read inside itself, these links end at the page.
    std::map<std::string, std::string> m_readInside;
};
