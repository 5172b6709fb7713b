#pragma once

#include "platform/ui/ViewController.h"

// The root screen of the "赛事" tab.
class EventViewController : public ViewController {
public:
    std::string className() const override { return "EventViewController"; }
    void viewDidLoad() override;
};
