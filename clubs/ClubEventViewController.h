#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// The club's events; their list is not built yet.
class ClubEventViewController : public ViewController {
public:
    std::string className() const override { return "ClubEventViewController"; }
    void viewDidLoad() override;
};
