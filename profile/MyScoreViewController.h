#pragma once

#include "platform/ui/ViewController.h"

class MyScoreViewController : public ViewController {
public:
    std::string className() const override { return "MyScoreViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("我的积分");
    }
};
