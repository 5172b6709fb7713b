#pragma once

#include "platform/ui/ViewController.h"

class AddGameViewController : public ViewController {
public:
    std::string className() const override { return "AddGameViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("添加游戏");
    }
};
