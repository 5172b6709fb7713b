#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

// A promotion's page at its whole address, with the spinner until the page is in.
// Only web addresses are opened; anything else leaves the page empty.
class ActiveMessDetailViewController : public ViewController, public WebViewDelegate {
public:
    std::string className() const override { return "ActiveMessDetailViewController"; }
    void viewDidLoad() override;

    const std::string& urlStr() const { return m_urlStr; }
    // Set before the push.
    void setUrlStr(const std::string& urlStr) { m_urlStr = urlStr; }

    void didFinishLoad(WebView& webView) override;
    void didFailLoad(WebView& webView, const std::string& error) override;

private:
    friend class ActiveMessDetailViewControllerTestApi;

    std::string m_urlStr;
    WebViewPtr m_webView;
};
