#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

// A full-screen web page for an address set before the push.
class WebViewController : public ViewController {
public:
    std::string className() const override { return "WebViewController"; }

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& url() const { return m_url; }
    WebViewPtr webView() const { return m_webView; }

    void viewDidLoad() override;

    // Only web addresses are opened; anything else leaves the page empty.
    static bool isWebAddress(const std::string& url);

private:
    std::string m_url;
    WebViewPtr m_webView;
};
