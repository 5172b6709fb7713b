#pragma once

#include "platform/ui/ViewController.h"

class ApplyFriendViewController : public ViewController {
public:
    std::string className() const override { return "ApplyFriendViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("好友申请");
    }
};
