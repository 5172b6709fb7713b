#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

// The description of an event ("比赛详情"), an HTML text handed over before the push.
class DescribeViewController : public ViewController {
public:
    std::string className() const override { return "DescribeViewController"; }
    void viewDidLoad() override;

    // The event's "content" value as the answer gives it.
    void setContent(const Value& content) { m_content = content; }

private:
    friend class DescribeViewControllerTestApi;

    Value m_content;
    WebViewPtr m_webView;
};
