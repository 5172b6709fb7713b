#pragma once

#include "teams/InviteMessageViewController.h"

// Read access to the views of the screen for its tests.
class InviteMessageViewControllerTestApi {
public:
    explicit InviteMessageViewControllerTestApi(const InviteMessageViewController& screen)
        : m_screen(screen) {}

    ImageViewPtr pictureView() const { return m_screen.m_picture; }
    LabelPtr nicknameLabel() const { return m_screen.m_nickname; }

private:
    const InviteMessageViewController& m_screen;
};
