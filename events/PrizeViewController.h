#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

// The awards of an event ("奖项设置"), an HTML text handed over before the push.
class PrizeViewController : public ViewController {
public:
    std::string className() const override { return "PrizeViewController"; }
    void viewDidLoad() override;

    // The event's "awards" value as the answer gives it.
    void setAwards(const Value& awards) { m_awards = awards; }

private:
    friend class PrizeViewControllerTestApi;

    Value m_awards;
    WebViewPtr m_webView;
};
