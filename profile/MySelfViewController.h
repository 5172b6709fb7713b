#pragma once

#include "platform/ui/ViewController.h"

// The signed-in member's own page.
class MySelfViewController : public ViewController {
public:
    std::string className() const override { return "MySelfViewController"; }
    void viewDidLoad() override;
};
