#pragma once

#include "platform/ui/ViewController.h"

// A blank white page kept beside the points screen; nothing opens it.
class ScoreSubViewController : public ViewController {
public:
    std::string className() const override { return "ScoreSubViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        view()->setBackgroundColor(Color::white());
    }
};
