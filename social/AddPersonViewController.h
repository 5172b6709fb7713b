#pragma once

#include "platform/ui/ViewController.h"

class AddPersonViewController : public ViewController {
public:
    std::string className() const override { return "AddPersonViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("添加好友");
    }
};
