#pragma once

#include "platform/ui/ViewController.h"

class SysEditController : public ViewController {
public:
    std::string className() const override { return "SysEditController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("系统设置");
    }
};
