#pragma once

#include "platform/ui/ViewController.h"

// The root screen of the "玩家" tab.
class PlayerViewController : public ViewController {
public:
    std::string className() const override { return "PlayerViewController"; }
    void viewDidLoad() override;
};
