/*
 * Brings a page in and parses it into a WebDocument: fetched HTML is decoded to UTF-8 by its
 * detected charset, and both fetched and given HTML are cut to the page budget and have their
 * nesting limited. When a parse names style sheets not yet held, they are fetched, each stored
 * (empty on failure), and the page is parsed again once the last one arrives; sheets found through
 * @import can start another round. Every HTTP callback holds only a weak pointer, so an answer
 * that arrives after the owner released the loader is dropped. Done and failed are each taken by
 * exchange with the other cleared, so at most one of them ever runs.
 */
#include "platform/web/WebPageLoader.h"

#include <string_view>

#include "platform/net/HttpRequestManager.h"
#include "platform/web/HtmlNesting.h"
#include "platform/web/PageBudget.h"
#include "platform/web/WebCharset.h"

namespace {

// Views the body's bytes as characters without copying; the view is valid only while the body it
// was made from lives.
std::string_view textOf(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

WebPageLoader::WebPageLoader(Done done, Failed failed)
    : m_done(std::move(done)), m_failed(std::move(failed)), m_http(HttpRequestManager::manager()) {
    m_http->timeoutInterval = kTimeoutSeconds;
    // A long page shows its start: what it is not read for is never fetched.
    m_http->maximumAnswerBytes = kMaxAnswerBytes;
    // pageArrived reads response.cut into m_cutShort, so a page whose transfer was cut short is
    // marked on its document.
    m_http->cutsLongAnswers = true;
    m_http->headers["Accept"] = "text/html,application/xhtml+xml,text/css,*/*;q=0.8";
}

std::shared_ptr<WebPageLoader> WebPageLoader::loadURL(const std::string& url, Done done,
                                                      Failed failed) {
    // The constructor is private, so std::make_shared cannot reach it and the shared_ptr is built
    // from new.
    std::shared_ptr<WebPageLoader> loader(new WebPageLoader(std::move(done), std::move(failed)));
    loader->m_url = url;
    // The fetch holds only this weak pointer, so a pending request never keeps the loader alive.
    std::weak_ptr<WebPageLoader> weak = loader;
    loader->m_http->fetch(
        url,
        [weak](const HttpResponse& response) {
            if (auto self = weak.lock())
                self->pageArrived(response);
        },
        [weak](const HttpError& error) {
            if (auto self = weak.lock())
                self->fail(error.message);
        });
    return loader;
}

std::shared_ptr<WebPageLoader> WebPageLoader::loadHTML(const std::string& html,
                                                       const std::string& baseUrl, Done done) {
    std::shared_ptr<WebPageLoader> loader(new WebPageLoader(std::move(done), nullptr));
    loader->m_url = baseUrl;
    // Measured before the limit below, so the document learns that text was dropped.
    loader->m_cutShort = html.size() > PageBudget::kMaxPageBytes;
    loader->m_html = HtmlNesting::limited(PageBudget::limitedBytes(WebCharset::validUtf8(html)));
    // With no style sheets to fetch, done runs here, before loadHTML returns.
    loader->parse();
    return loader;
}

void WebPageLoader::cancel() {
    m_cancelled = true;
    // Dropping the callbacks destroys whatever they captured now, not when the loader goes.
    m_done = nullptr;
    m_failed = nullptr;
    m_http->cancelAllOperations();
}

void WebPageLoader::pageArrived(const HttpResponse& response) {
    if (m_cancelled)
        return;
    const std::string_view bytes = textOf(response.body);
    std::string html = WebCharset::toUtf8(bytes, WebCharset::detect(bytes, response.contentType));
    // A page counts as cut when the transfer stopped early or when its UTF-8 is over the budget,
    // even if the bytes arrived whole.
    m_cutShort = response.cut || html.size() > PageBudget::kMaxPageBytes;
    m_html = HtmlNesting::limited(PageBudget::limitedBytes(std::move(html)));
    parse();
}

void WebPageLoader::parse() {
    if (m_cancelled)
        return;
    // parse runs again after style sheets arrive, so the set is rebuilt each time and done
    // receives only the last parse's pictures.
    m_images.clear();
    WebDocument::Hooks hooks;
    // weak_from_this needs the loader to be owned by a shared_ptr, which both factories ensure.
    std::weak_ptr<WebPageLoader> weak = weak_from_this();
    hooks.wantsImage = [weak](const std::string& url) {
        if (auto self = weak.lock())
            self->m_images.insert(url);
    };
    auto page = std::make_unique<WebDocument>(m_html, m_url, m_styleSheets, hooks);
    page->setCutShort(m_cutShort);
    std::set<std::string> missing;
    for (const auto& url : page->missingStyleSheets()) {
        // Sheets held plus sheets about to be fetched stay within kMaxStyleSheets: with 30 held
        // and 5 missing, only 2 are fetched; the next parse then finds 32 held, fetches none and
        // finishes.
        if (m_styleSheets.size() + missing.size() >= kMaxStyleSheets)
            break;
        missing.insert(url);
    }
    if (!missing.empty()) {
        fetchStyleSheets(missing);
        return;
    }
    // Taken by exchange, so done can run only once, even though parse may run several times.
    auto done = std::exchange(m_done, nullptr);
    m_failed = nullptr;
    if (done)
        done(std::move(page), std::move(m_images));
}

void WebPageLoader::fetchStyleSheets(const std::set<std::string>& urls) {
    // styleSheetArrived counts this down; the page is parsed again only when it reaches zero.
    m_waitingFor = urls.size();
    std::weak_ptr<WebPageLoader> weak = weak_from_this();
    for (const auto& url : urls) {
        // A sheet that cannot be had counts as empty: the page shows without it.
        m_styleSheets[url] = "";
        m_http->fetch(
            url,
            [weak, url](const HttpResponse& response) {
                const std::string_view bytes = textOf(response.body);
                // A sheet's charset comes only from its content type; the page's is also detected
                // from its bytes.
                std::string charset = WebCharset::fromContentType(response.contentType);
                if (auto self = weak.lock())
                    self->styleSheetArrived(url, WebCharset::toUtf8(bytes, charset));
            },
            [weak, url](const HttpError&) {
                if (auto self = weak.lock())
                    self->styleSheetArrived(url, "");
            });
    }
}

void WebPageLoader::styleSheetArrived(const std::string& url, std::string text) {
    if (m_cancelled)
        return;
    m_styleSheets[url] = std::move(text);
    // Failed fetches also count down (with empty text), so one missing sheet cannot hold up the
    // page.
    if (--m_waitingFor == 0)
        parse();
}

void WebPageLoader::fail(const std::string& error) {
    if (m_cancelled)
        return;
    auto failed = std::exchange(m_failed, nullptr);
    m_done = nullptr;
    if (failed)
        failed(error);
}
