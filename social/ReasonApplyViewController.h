#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

// "申请理由": the message of a friend request to one member, and its sending.
class ReasonApplyViewController : public ViewController, public TextViewDelegate {
public:
    using SelectBlock = std::function<void(const std::string&)>;

    std::string className() const override { return "ReasonApplyViewController"; }
    void viewDidLoad() override;
    void touchesBegan() override;

    const std::string& memberId() const { return m_memberId; }
    void setMemberId(const std::string& memberId) { m_memberId = memberId; }
    // Called with "YES" once the service has taken the request.
    void setIsSelectBlock(SelectBlock block) { m_isSelectBlock = std::move(block); }

    void creatUI();
    void commitBtn();
    void textViewDidChange(TextView& textView) override;

private:
    friend class ReasonApplyViewControllerTestApi;

    void selected();

    std::string m_memberId;
    SelectBlock m_isSelectBlock;
    std::string m_message;
    TextViewPtr m_textView;
};
