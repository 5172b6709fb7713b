#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// The form that asks to join a team.
class AplyTeamViewController : public ViewController {
public:
    std::string className() const override { return "AplyTeamViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("填写申请");
        view()->setBackgroundColor(Color::white());
    }

    const Value& arr() const { return m_arr; }
    void setArr(const Value& arr) { m_arr = arr; }
    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }

private:
    Value m_arr;
    Value m_teamId;
};
