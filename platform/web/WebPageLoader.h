#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/web/PageBudget.h"
#include "platform/web/WebDocument.h"

class HttpRequestManager;
struct HttpResponse;

// Brings a page in: its HTML over HTTP (or as a string) read in its charset,
// then the style sheets it links and imports, and parses it. Callbacks run on
// the main run loop, at most one of them, never after cancel().
class WebPageLoader : public std::enable_shared_from_this<WebPageLoader> {
public:
    using Done =
        std::function<void(std::unique_ptr<WebDocument> page, std::set<std::string> images)>;
    using Failed = std::function<void(const std::string& error)>;

    static constexpr double kTimeoutSeconds = 60;
    // Style sheets per page, @import chains included.
    static constexpr std::size_t kMaxStyleSheets = 32;
    // Bytes of a page (or a style sheet) read before its transfer stops: enough for
    // what a page is read from (PageBudget::kMaxPageBytes of UTF-8) in any charset.
    static constexpr std::size_t kMaxAnswerBytes = 2 * PageBudget::kMaxPageBytes;

    // Fetches an http or https page.
    static std::shared_ptr<WebPageLoader> loadURL(const std::string& url, Done done, Failed failed);
    // A page given as text; relative addresses resolve against baseUrl. Without
    // style sheets to fetch, done runs before this returns.
    static std::shared_ptr<WebPageLoader> loadHTML(const std::string& html,
                                                   const std::string& baseUrl, Done done);
    void cancel();

private:
    WebPageLoader(Done done, Failed failed);
    void pageArrived(const HttpResponse& response);
    void parse();
    void fetchStyleSheets(const std::set<std::string>& urls);
    void styleSheetArrived(const std::string& url, std::string text);
    void fail(const std::string& error);

    Done m_done;
    Failed m_failed;
    std::shared_ptr<HttpRequestManager> m_http;
    std::string m_url;
    std::string m_html;
    std::map<std::string, std::string> m_styleSheets;
    std::set<std::string> m_images;
    bool m_cutShort = false;
    std::size_t m_waitingFor = 0;
    bool m_cancelled = false;
};
