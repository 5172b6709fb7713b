#pragma once

#include "accounts/LoginViewController.h"

// Read access to a LoginViewController's inside, for its tests.
class LoginViewControllerTestApi {
public:
    explicit LoginViewControllerTestApi(const LoginViewController& screen) : m_screen(screen) {}

    // The values a sign-in sends.
    const std::string& accountValue() const { return m_screen.m_account; }
    const std::string& passwordValue() const { return m_screen.m_password; }
    std::optional<Location> lastLocation() const { return m_screen.m_lastLocation; }

private:
    const LoginViewController& m_screen;
};
