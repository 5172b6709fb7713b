/*
 * Shows a web page filling the screen, loading the set address only when it passes the web-address
 * check.
 */
#include "Utils/Tools/WebViewController.h"

#include "platform/ui/Window.h"

bool WebViewController::isWebAddress(const std::string& url) {
    const auto hasScheme = [&](const std::string& scheme) {
        if (url.size() <= scheme.size())
            return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        return true;
    };
    return (hasScheme("http://") || hasScheme("https://")) && WebView::isLoadableURL(url);
}

void WebViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const Size screen = Window::screenSize();
    // Sized to the screen rather than to the view's bounds.
    m_webView = std::make_shared<WebView>(Rect{0, 0, screen.width, screen.height});
    // Other schemes (file, javascript, app links) are not opened from a promotion.
    m_webView->loadRequest(isWebAddress(m_url) ? m_url : std::string());
    view()->addSubview(m_webView);
}
