#pragma once

#include "platform/ui/ViewController.h"

class ChatListViewController : public ViewController {
public:
    std::string className() const override { return "ChatListViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("消息");
    }
};
