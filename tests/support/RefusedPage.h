#pragma once

#include <string>

namespace RefusedPage {

// The body of a page whose styling would hold the app for far longer than a page may
// (a selector of many descendant steps over deeply nested blocks, tried through every
// choice of ancestors): the web view refuses it, whatever its budget.
inline std::string body() {
    std::string body = "<style>x div div div div div div{color:red}</style>";
    for (int i = 0; i < 100; ++i)
        body += "<div>";
    return body + "深";
}

}  // namespace RefusedPage
