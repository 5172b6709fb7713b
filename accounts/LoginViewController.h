#pragma once

#include "platform/ui/ViewController.h"

// The sign-in screen.
class LoginViewController : public ViewController {
public:
    std::string className() const override { return "LoginViewController"; }
    void viewDidLoad() override;
};
