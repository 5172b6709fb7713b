#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

class PullRefreshView;
class View;

// The page counter of a paged list and the order of its loads. A replacing load
// asks for page 1; an appending load asks for the page after the last one the list
// holds. The counter moves only when a load answers, so after a failed load it
// still matches the rows shown and a failed pull-up asks for the same page again.
// Only the latest load may change the list: an older answer that lands after a
// newer load started is to be dropped whole.
class PagedListLoad {
public:
    struct Load {
        long page = 1;
        bool replaces = true;
        std::uint64_t serial = 0;
    };

    // The last page the list holds: 0 before the first answer.
    long pageNumber() const { return m_page; }
    // A load is under way (the latest has not answered yet).
    bool isLoading() const { return m_loading; }

    Load begin(bool replaces);
    // begin(), with the spinner over the screen unless a load is under way already:
    // overlapping loads share one spinner, which the latest answer hides.
    Load beginShowing(bool replaces, const std::shared_ptr<View>& screenView);
    bool isLatest(const Load& load) const { return load.serial == m_serial; }
    // The answer of a load arrived: false (and nothing changes) when a newer load
    // started meanwhile. A successful appending load moves the counter to its page.
    bool finish(const Load& load, bool succeeded);
    // finish(), and for the latest load also ends the list's pull-to-refresh header
    // and footer (those it has) and hides the spinner over the screen: an older
    // answer must not end the newer load's.
    bool finishShowing(const Load& load, bool succeeded, PullRefreshView* header,
                       PullRefreshView* footer, const std::shared_ptr<View>& screenView);

    // The list after a successful load's items: replaced or extended.
    template <typename T>
    static void merge(std::vector<T>& list, std::vector<T> items, const Load& load) {
        if (load.replaces)
            list.clear();
        list.insert(list.end(), std::make_move_iterator(items.begin()),
                    std::make_move_iterator(items.end()));
    }

private:
    long m_page = 0;
    std::uint64_t m_serial = 0;
    bool m_loading = false;
};
