#pragma once

#include "platform/ui/ViewController.h"

class ApplyJoinTeamVIewController : public ViewController {
public:
    std::string className() const override { return "ApplyJoinTeamVIewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("入队申请");
    }
};
