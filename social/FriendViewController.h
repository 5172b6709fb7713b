#pragma once

#include "platform/ui/ViewController.h"

class FriendViewController : public ViewController {
public:
    std::string className() const override { return "FriendViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("好友");
    }
};
