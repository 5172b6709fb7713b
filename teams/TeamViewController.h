#pragma once

#include "platform/ui/ViewController.h"

// The root screen of the "战队" tab.
class TeamViewController : public ViewController {
public:
    std::string className() const override { return "TeamViewController"; }
    void viewDidLoad() override;
};
