#pragma once

#include "platform/ui/ViewController.h"

class SystemViewController : public ViewController {
public:
    std::string className() const override { return "SystemViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("系统消息");
    }
};
