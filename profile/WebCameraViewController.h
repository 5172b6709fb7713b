#pragma once

#include <string>

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

// The page of a scanned code: a web address opens full screen; any other text is
// shown as text.
class WebCameraViewController : public ViewController {
public:
    std::string className() const override { return "WebCameraViewController"; }
    void viewDidLoad() override;

    const std::string& urlStr() const { return m_urlStr; }
    void setUrlStr(const std::string& url) { m_urlStr = url; }

private:
    friend class WebCameraViewControllerTestApi;

    std::string m_urlStr;
    WebViewPtr m_webView;
};
