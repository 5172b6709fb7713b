#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

class ClubDetailsViewController : public ViewController {
public:
    std::string className() const override { return "ClubDetailsViewController"; }
    const Value& clubId() const { return m_clubId; }
    void setClubId(const Value& clubId) { m_clubId = clubId; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("俱乐部详情");
    }

private:
    Value m_clubId;
};
