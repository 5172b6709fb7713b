#pragma once

#include "social/ChatListViewController.h"

// Read access to a ChatListViewController's inside, for its tests.
class ChatListViewControllerTestApi {
public:
    explicit ChatListViewControllerTestApi(const ChatListViewController& screen)
        : m_screen(screen) {}

    const ViewPtr& popMenu() const { return m_screen.m_popView; }
    bool isPopShown() const { return m_screen.m_isShown; }

private:
    const ChatListViewController& m_screen;
};
