/*
 * Lets tests read a SystemViewController's private tab state, per-tab model lists, underline view
 * and page counter. Each tab's table is fetched through the screen's own tableOf. Only a reference
 * is held, so the screen must outlive this object.
 */
#pragma once

#include "social/SystemViewController.h"

// Read access to a SystemViewController's inside, for its tests.
class SystemViewControllerTestApi {
public:
    explicit SystemViewControllerTestApi(const SystemViewController& screen) : m_screen(screen) {}

    SystemViewController::Tab selectedTab() const { return m_screen.m_selected; }
    // The members m_dataArr, m_dataArr1 and m_dataArr2 back requests, promotions and system
    // messages, in that order.
    const std::vector<SysApplyModelPtr>& requests() const { return m_screen.m_dataArr; }
    const std::vector<ActiveMessModelPtr>& promotions() const { return m_screen.m_dataArr1; }
    const std::vector<SysMessModelPtr>& systemMessages() const { return m_screen.m_dataArr2; }
    const ViewPtr& underline() const { return m_screen.m_view1; }
    long long page() const { return m_screen.m_page; }
    const std::shared_ptr<TableView>& tableOf(SystemViewController::Tab tab) const {
        return m_screen.tableOf(tab);
    }

private:
    const SystemViewController& m_screen;
};
