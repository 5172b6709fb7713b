#pragma once

#include "social/NewsViewController.h"

// Read access to a NewsViewController's inside, for its tests.
class NewsViewControllerTestApi {
public:
    explicit NewsViewControllerTestApi(const NewsViewController& screen) : m_screen(screen) {}

    const std::shared_ptr<TableView>& tableView() const { return m_screen.m_tableView; }

private:
    const NewsViewController& m_screen;
};
