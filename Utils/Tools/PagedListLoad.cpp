#include "Utils/Tools/PagedListLoad.h"

PagedListLoad::Load PagedListLoad::begin(bool replaces) {
    m_loading = true;
    return {replaces ? 1 : m_page + 1, replaces, ++m_serial};
}

bool PagedListLoad::finish(const Load& load, bool succeeded) {
    if (!isLatest(load))
        return false;
    m_loading = false;
    if (succeeded)
        m_page = load.page;
    return true;
}
