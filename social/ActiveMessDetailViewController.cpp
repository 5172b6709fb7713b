/*
 * Opens a promotion's address in a web view that leaves 59 points free at the bottom. The spinner
 * shows from the request until the delegate reports a finish or a failure.
 */
#include "social/ActiveMessDetailViewController.h"

#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/WebViewController.h"
#include "platform/ui/Window.h"

void ActiveMessDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    const Size screen = Window::screenSize();
    m_webView = std::make_shared<WebView>(Rect{0, 0, screen.width, screen.height - 59});
    m_webView->delegate = as<ActiveMessDetailViewController>();
    view()->addSubview(m_webView);
    // A non-web address returns before the spinner, so no spinner waits for a load that never
    // starts.
    if (!WebViewController::isWebAddress(m_urlStr))
        return;
    OVUtils::showHudWith(view());
    m_webView->loadRequest(m_urlStr);
}

void ActiveMessDetailViewController::didFinishLoad(WebView&) {
    OVUtils::hideHudWith(view());
}

void ActiveMessDetailViewController::didFailLoad(WebView&, const std::string&) {
    OVUtils::hideHudWith(view());
}
