/*
 * Shows a scanned code full screen. Text that WebViewController accepts as a web address is loaded
 * as a request; any other text is escaped and wrapped in a minimal HTML paragraph, so it appears
 * as literal text rather than being run or followed.
 */
#include "profile/WebCameraViewController.h"

#include "Utils/Tools/WebViewController.h"
#include "platform/ui/Window.h"

namespace {

// Replaces the four characters HTML would read as markup or as the end of a quoted value. For
// example, `a<b & c` becomes `a&lt;b &amp; c`; every other character is copied unchanged.
std::string escapedHtml(const std::string& text) {
    std::string html;
    html.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

}  // namespace

void WebCameraViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const Size screen = Window::screenSize();
    m_webView = make<WebView>(Rect{0, 0, screen.width, screen.height});
    view()->addSubview(m_webView);
    // Only web addresses are opened; other codes (app links, scripts) are only shown.
    if (WebViewController::isWebAddress(m_urlStr)) {
        m_webView->loadRequest(m_urlStr);
        return;
    }
    m_webView->loadHTMLString("<html><body><p>" + escapedHtml(m_urlStr) + "</p></body></html>", "");
}
