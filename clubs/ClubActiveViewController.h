#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// The club's activities; their list is not built yet.
class ClubActiveViewController : public ViewController {
public:
    std::string className() const override { return "ClubActiveViewController"; }
    void viewDidLoad() override;
};
