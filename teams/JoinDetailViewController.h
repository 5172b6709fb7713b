#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"
#include "teams/ApplyDetailIInfoModel.h"

// "申请信息": one join request in full, refused or accepted with the two buttons.
// Loads once, when its view loads.
class JoinDetailViewController : public ViewController {
public:
    std::string className() const override { return "JoinDetailViewController"; }
    void viewDidLoad() override;

    const Value& requestId() const { return m_requestId; }
    // Set before the push: the request's "requestId" as the list got it.
    void setRequestId(const Value& requestId) { m_requestId = requestId; }

    void fetchApplyInfo();
    void configUI();
    void refuseToApply();
    void acceptToApply();

    // "%@ %@岁 %@" of the applicant: "女" for "gender" "f", else "男"; age; province.
    static std::string memberLine(const Value& member);
    const ApplyDetailIInfoModelPtr& model() const { return m_model; }

private:
    void handle(const std::string& op, const std::string& doneText, const std::string& failedText);

    Value m_requestId;
    ApplyDetailIInfoModelPtr m_model;
};
