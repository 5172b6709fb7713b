#pragma once

#include "platform/ui/ViewController.h"

// The root screen of the "首页" tab.
class ClubViewController : public ViewController {
public:
    std::string className() const override { return "ClubViewController"; }
    void viewDidLoad() override;
};
