#pragma once

#include "social/SystemMessageViewController.h"

// Read access to a SystemMessageViewController's inside, for its tests.
class SystemMessageViewControllerTestApi {
public:
    explicit SystemMessageViewControllerTestApi(const SystemMessageViewController& screen)
        : m_screen(screen) {}

    const std::shared_ptr<TableView>& tableView() const { return m_screen.m_tableView; }

private:
    const SystemMessageViewController& m_screen;
};
