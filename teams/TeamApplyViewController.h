#pragma once

#include "platform/ui/ViewController.h"

class TeamApplyViewController : public ViewController {
public:
    std::string className() const override { return "TeamApplyViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("战队邀请");
    }
};
