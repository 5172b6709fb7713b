#pragma once

#include "platform/ui/ViewController.h"

class PopularizeViewController : public ViewController {
public:
    std::string className() const override { return "PopularizeViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("推广消息");
    }
};
