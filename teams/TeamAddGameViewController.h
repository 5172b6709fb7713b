#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// The first step of a new team: choosing its game.
class TeamAddGameViewController : public ViewController {
public:
    std::string className() const override { return "TeamAddGameViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("创建战队");
        view()->setBackgroundColor(Color::white());
    }
};
