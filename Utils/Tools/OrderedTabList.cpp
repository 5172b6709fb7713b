/*
 * Builds the view stack of an ordered tab list. It forwards each load's start and end to
 * PagedListLoad, together with the screen's view and the pull views. The view is held weakly, so
 * once the screen's view is gone the loads receive a null view and the placeholder is not added.
 */
#include "Utils/Tools/OrderedTabList.h"

#include "Utils/Tools/NoDataImageView.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/ui/Window.h"

OrderedTabList::~OrderedTabList() {
    // The pull header and footer are freed explicitly when the list is destroyed.
    if (m_header)
        m_header->free();
    if (m_footer)
        m_footer->free();
}

void OrderedTabList::addViews(const ViewPtr& view, const std::array<const char*, 3>& titles,
                              const Rect& tableFrame, double rowHeight,
                              std::function<void(int)> choose) {
    m_view = view;
    m_bar.addTo(view, titles, std::move(choose));
    m_table = std::make_shared<TableView>(tableFrame);
    m_table->setRowHeight(rowHeight);
    m_table->setTableFooterView(std::make_shared<View>());
    view->addSubview(m_table);
}

PagedListLoad::Load OrderedTabList::beginLoad(bool replaces) {
    return m_pages.beginShowing(replaces, m_view.lock());
}

bool OrderedTabList::finishLoad(const PagedListLoad::Load& load, bool succeeded) {
    return m_pages.finishShowing(load, succeeded, m_header.get(), m_footer.get(), m_view.lock());
}

void OrderedTabList::showPlaceholder(const std::string& imageName) {
    // Any earlier placeholder is removed first, so the view holds at most one.
    removePlaceholder();
    const auto view = m_view.lock();
    if (!view)
        return;
    const Size screen = Window::screenSize();
    // The picture is centred on the screen's midpoint in the view's coordinates, whatever the
    // table frame is.
    m_placeholder = NoDataImageView::add(view, imageName, {screen.width / 2, screen.height / 2},
                                         ContentMode::ScaleToFill);
}

void OrderedTabList::removePlaceholder() {
    if (m_placeholder)
        m_placeholder->removeFromSuperview();
    m_placeholder.reset();
}
