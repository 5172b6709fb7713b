#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

// The event's awards and description pages: an HTML text of the event put into a
// fixed page and shown in a web view under the navigation bar.
class EventHtmlPage {
public:
    // The fragment as the page's body, unchanged and unescaped.
    static std::string document(const std::string& fragment);
    // The service's base URL + "/v2", against which the text's links resolve.
    static std::string baseURL();
    // Titles the screen and adds the page for the text; an absent text gives an
    // empty body.
    static WebViewPtr build(ViewController& screen, const Value& text);
};
