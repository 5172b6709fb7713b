/*
 * Lets tests read a PopularizeViewController's private table view and promotion models. Only a
 * reference is held, so the screen must outlive this object.
 */
#pragma once

#include "social/PopularizeViewController.h"

// Read access to a PopularizeViewController's inside, for its tests.
class PopularizeViewControllerTestApi {
public:
    explicit PopularizeViewControllerTestApi(const PopularizeViewController& screen)
        : m_screen(screen) {}

    const std::shared_ptr<TableView>& tableView() const { return m_screen.m_tableView; }
    const std::vector<PromoModelPtr>& promoArray() const { return m_screen.m_promoArray; }

private:
    const PopularizeViewController& m_screen;
};
