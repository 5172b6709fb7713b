/*
 * Counts pages and numbers loads. Each begin takes a new serial, so only the answer carrying the
 * latest serial may clear the loading flag, move the page counter, end the pull views and hide the
 * spinner.
 */
#include "Utils/Tools/PagedListLoad.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/widgets/PullRefreshView.h"

PagedListLoad::Load PagedListLoad::begin(bool replaces) {
    m_loading = true;
    // Appending after page 3 asks for page 4, while replacing always asks for page 1.
    return {replaces ? 1 : m_page + 1, replaces, ++m_serial};
}

PagedListLoad::Load PagedListLoad::beginShowing(bool replaces,
                                                const std::shared_ptr<View>& screenView) {
    if (!m_loading)
        OVUtils::showHudWith(screenView);
    return begin(replaces);
}

bool PagedListLoad::finish(const Load& load, bool succeeded) {
    if (!isLatest(load))
        return false;
    m_loading = false;
    // Any successful latest load sets the counter, so a replacing one resets it to 1.
    if (succeeded)
        m_page = load.page;
    return true;
}

bool PagedListLoad::finishShowing(const Load& load, bool succeeded, PullRefreshView* header,
                                  PullRefreshView* footer,
                                  const std::shared_ptr<View>& screenView) {
    if (!finish(load, succeeded))
        return false;
    OVUtils::hideHudWith(screenView);
    if (header)
        header->endRefreshing();
    if (footer)
        footer->endRefreshing();
    return true;
}
