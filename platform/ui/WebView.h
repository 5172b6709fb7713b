#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class WebView;
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void didStartLoad(WebView&) {}
    virtual void didFinishLoad(WebView&) {}
    virtual void didFailLoad(WebView&, const std::string& error) { (void)error; }
};

// A page view that records what it was asked to show. It runs no script and
// fetches nothing: it paints a white page with the address in grey at the top
// and, for HTML, the text of the page without its tags. The delegate hears of
// each load later, on the main run loop; a newer load silences an older one.
class WebView : public View {
public:
    explicit WebView(const Rect& frame = {});
    std::string className() const override { return "WebView"; }

    std::weak_ptr<WebViewDelegate> delegate;

    // A URL without a scheme and host (or with spaces) loads nothing: the page
    // stays empty and the delegate hears of a failure.
    void loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL);

    // The text last given to loadRequest, loadable or not.
    const std::string& requestedURL() const { return m_requestedURL; }
    // The URL of the page shown, empty for HTML or after an unloadable URL.
    const std::string& loadedURL() const { return m_loadedURL; }
    const std::string& loadedHTML() const { return m_loadedHTML; }
    const std::string& baseURL() const { return m_baseURL; }
    bool isLoading() const { return m_loading; }
    // The address painted at the top: the page's URL, else "about:blank".
    std::string displayedAddress() const;
    // The page's text: the HTML's text content, one paragraph a line.
    const std::string& pageText() const { return m_pageText; }

    static bool isLoadableURL(const std::string& url);
    // The text of an HTML document as a reader sees it: no tags, no head, script
    // or style; entities decoded; block elements and <br> end lines; blank lines
    // and runs of spaces collapsed.
    static std::string textContent(const std::string& html);

    void drawContent(cairo_t* cr) override;
    std::vector<std::string> texts() const override;

private:
    void reportLater(const std::string& error);
    void showPage(const std::string& url, const std::string& html, const std::string& baseURL);

    std::string m_requestedURL;
    std::string m_loadedURL;
    std::string m_loadedHTML;
    std::string m_baseURL;
    std::string m_pageText;
    bool m_loading = false;
    unsigned m_loadGeneration = 0;
};
using WebViewPtr = std::shared_ptr<WebView>;
