#include "platform/web/StyleSheetImports.h"

bool StyleSheetImports::follows(const std::string& url, const std::string& from) {
    // The sheets being read, from the one asking out to the page's own.
    int depth = 1;
    for (auto it = m_readInside.find(from); it != m_readInside.end();
         it = m_readInside.find(it->second)) {
        if (it->first == url || ++depth > kMaxDepth)
            return false;
    }
    m_readInside[url] = m_readInside.count(from) ? from : "";
    return true;
}
