#pragma once

#include <array>
#include <memory>
#include <string>

#include "Utils/Tools/OrderButtonBar.h"
#include "Utils/Tools/PagedListLoad.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WeakBinding.h"
#include "platform/widgets/PullRefreshView.h"

// The list of a tab's root screen that three buttons order (the events by state,
// the players by order): the buttons across the top, the table under them with a
// pull-to-refresh header and footer, a placeholder picture in the middle of the
// screen, and the order of the loads: one spinner for overlapping loads, and only
// the latest answer ends them.
class OrderedTabList {
public:
    OrderedTabList() = default;
    OrderedTabList(const OrderedTabList&) = delete;
    OrderedTabList& operator=(const OrderedTabList&) = delete;
    ~OrderedTabList();

    // Builds the views on the screen's view. The screen is the table's data source
    // and delegate and the pulls' delegate; a button's tap calls `choose` with its
    // index while the screen lives.
    template <typename Screen>
    void build(Screen& screen, const std::array<const char*, 3>& titles, const Rect& tableFrame,
               double rowHeight, void (Screen::*choose)(int index)) {
        auto weak = screen.template weakAs<Screen>();
        addViews(screen.view(), titles, tableFrame, rowHeight, whileAlive(weak, choose));
        m_table->dataSource = weak;
        m_table->delegate = weak;
        m_header = PullRefreshView::header(m_table, weak);
        m_footer = PullRefreshView::footer(m_table, weak);
    }

    // A load starts: the spinner over the screen unless one is under way already.
    PagedListLoad::Load beginLoad(bool replaces);
    // The load's answer or failure: false for an older load, which must change nothing.
    bool finishLoad(const PagedListLoad::Load& load, bool succeeded);

    // The picture in place of the list, centred on the screen.
    void showPlaceholder(const std::string& imageName);
    void removePlaceholder();

    const PagedListLoad& pages() const { return m_pages; }
    const OrderButtonBar& bar() const { return m_bar; }
    OrderButtonBar& bar() { return m_bar; }
    const TableViewPtr& table() const { return m_table; }
    const ImageViewPtr& placeholder() const { return m_placeholder; }
    const PullRefreshViewPtr& header() const { return m_header; }
    const PullRefreshViewPtr& footer() const { return m_footer; }

private:
    void addViews(const ViewPtr& view, const std::array<const char*, 3>& titles,
                  const Rect& tableFrame, double rowHeight, std::function<void(int)> choose);

    std::weak_ptr<View> m_view;
    PagedListLoad m_pages;
    OrderButtonBar m_bar;
    TableViewPtr m_table;
    ImageViewPtr m_placeholder;
    PullRefreshViewPtr m_header;
    PullRefreshViewPtr m_footer;
};
