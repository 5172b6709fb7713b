#include "clubs/SlideSelectViewController.h"

#include "Utils/Tools/WebViewController.h"
#include "platform/ui/Window.h"

void SlideSelectViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("");
    view()->setBackgroundColor(Color::white());
    const Size screen = Window::screenSize();
    m_webView = std::make_shared<WebView>(Rect{0, 0, screen.width, screen.height - 59});
    m_webView->delegate = as<SlideSelectViewController>();
    view()->addSubview(m_webView);
    // A slide's address comes from the service: only web pages are opened.
    if (WebViewController::isWebAddress(m_urlStr)) {
        m_webView->loadRequest(m_urlStr);
    }
}
