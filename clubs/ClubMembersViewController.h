#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// The club's member grid.
class ClubMembersViewController : public ViewController {
public:
    std::string className() const override { return "ClubMembersViewController"; }
    void viewDidLoad() override;

    const Value& dataArr() const { return m_dataArr; }
    void setDataArr(const Value& dataArr) { m_dataArr = dataArr; }

private:
    Value m_dataArr;
};
