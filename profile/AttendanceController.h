#pragma once

#include "platform/ui/ViewController.h"

class AttendanceController : public ViewController {
public:
    std::string className() const override { return "AttendanceController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("签到");
    }
};
