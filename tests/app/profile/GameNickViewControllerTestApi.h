#pragma once

#include "profile/GameNickViewController.h"

// Read access to a GameNickViewController's inside, for its tests.
class GameNickViewControllerTestApi {
public:
    explicit GameNickViewControllerTestApi(const GameNickViewController& screen)
        : m_screen(screen) {}

    TextFieldPtr textField() const { return m_screen.m_field; }

private:
    const GameNickViewController& m_screen;
};
