/*
 * Wraps an event's HTML fragment in a fixed document and shows it in a full-width web view. The
 * screen is titled 赛事详情, and the fragment's links resolve against the service's /v2 base.
 */
#include "events/EventHtmlPage.h"

#include "Utils/Tools/AppConfig.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kNavigationBarHeight = 64;
constexpr const char* kHead =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Document</title>"
    "</head><body>";
constexpr const char* kTail = "</body></html>";

}  // namespace

std::string EventHtmlPage::document(const std::string& fragment) {
    return kHead + fragment + kTail;
}

std::string EventHtmlPage::baseURL() {
    return AppConfig::serviceBaseURL() + "/v2";
}

WebViewPtr EventHtmlPage::build(ViewController& screen, const Value& text) {
    screen.setTitle("赛事详情");
    screen.view()->setBackgroundColor(Color::white());
    const Size size = Window::screenSize();
    // Ends 64 points above the screen's bottom, the navigation bar's height.
    auto webView = make<WebView>(Rect{0, 0, size.width, size.height - kNavigationBarHeight});
    webView->loadHTMLString(document(text.text()), baseURL());
    screen.view()->addSubview(webView);
    return webView;
}
