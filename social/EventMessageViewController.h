#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// "赛事消息": a placeholder picture only; nothing is asked.
class EventMessageViewController : public ViewController {
public:
    std::string className() const override { return "EventMessageViewController"; }
    void viewDidLoad() override;
    void noDataImageView();
};
