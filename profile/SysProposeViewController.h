#pragma once

#include <optional>
#include <string>

#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

// "意见反馈": a text sent to the service as feedback.
class SysProposeViewController : public ViewController, public TextViewDelegate {
public:
    std::string className() const override { return "SysProposeViewController"; }
    void viewDidLoad() override;
    void touchesBegan() override;

    // Sends the text once it was edited, even when it was emptied again.
    void commitBtn();
    void textViewDidChange(TextView& textView) override;

private:
    friend class SysProposeViewControllerTestApi;

    std::optional<std::string> m_content;
    TextViewPtr m_textView;
};
