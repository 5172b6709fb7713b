/*
 * Declares a screen that shows a banner slide's page in a web view. setUrlStr must be called
 * before the view loads, because viewDidLoad reads m_urlStr only once.
 */
#pragma once

#include <string>

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

// The page behind a banner slide.
class SlideSelectViewController : public ViewController, public WebViewDelegate {
public:
    std::string className() const override { return "SlideSelectViewController"; }
    const std::string& urlStr() const { return m_urlStr; }
    void setUrlStr(const std::string& url) { m_urlStr = url; }
    void viewDidLoad() override;

private:
    friend class SlideSelectViewControllerTestApi;

    std::string m_urlStr;
    WebViewPtr m_webView;
};
