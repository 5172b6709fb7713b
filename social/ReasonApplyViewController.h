#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/ui/ViewController.h"

class ReasonApplyViewController : public ViewController {
public:
    std::string className() const override { return "ReasonApplyViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("申请理由");
    }

    using SelectBlock = std::function<void(const std::string&)>;
    const std::string& memberId() const { return m_memberId; }
    void setMemberId(const std::string& memberId) { m_memberId = memberId; }
    // Called with "YES" once the request has been accepted by the service.
    void setIsSelectBlock(SelectBlock block) { m_isSelectBlock = std::move(block); }

private:
    std::string m_memberId;
    SelectBlock m_isSelectBlock;
};
