/*
 * Turns URLs that the social app opens into request or response objects for a receiver, and
 * records the web-page cards the app sends. Both paths need a registered app id. An incoming URL
 * must use that id as its scheme, compared without regard to case. A URL counts as handled (true)
 * once it parses and its host is request or response, even when no receiver is given.
 */
#include "platform/clients/ShareClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/clients/ShareUrl.h"
#include "platform/foundation/ResetRegistry.h"

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    // The four-iterator form makes strings of different lengths unequal instead of reading past
    // the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<int> parseInt(const std::string& text) {
    int number = 0;
    // from_chars accepts a leading minus but not a plus or spaces; the end check rejects trailing
    // text, so "12a" and "" both fail.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

bool deliverRequest(const ShareUrl& url, ShareRequestReceiver* receiver) {
    // A missing kind becomes "", which falls through to an Other request named "".
    std::string kind = url.value("kind").value_or("");
    if (kind == "get") {
        if (receiver) {
            receiver->onShareRequest(GetMessageRequest());
        }
        return true;
    }
    if (kind == "show") {
        // A missing thumb decodes from "" to empty bytes and is accepted; only a malformed one
        // makes the whole URL fail.
        auto thumb = decodeBase64(url.value("thumb").value_or(""));
        if (!thumb) {
            return false;
        }
        ShowMessageRequest request;
        request.message.title = url.value("title").value_or("");
        request.message.description = url.value("description").value_or("");
        request.message.extInfo = url.value("extInfo").value_or("");
        request.message.thumbData = std::move(*thumb);
        if (receiver) {
            receiver->onShareRequest(request);
        }
        return true;
    }
    if (receiver) {
        // Unknown kinds are still reported as handled, carrying the name as the social app wrote
        // it.
        receiver->onShareRequest(ShareRequest(ShareRequest::Kind::Other, kind));
    }
    return true;
}

bool deliverResponse(const ShareUrl& url, ShareRequestReceiver* receiver) {
    ShareResponse response;
    // Without errCode the response keeps 0; an errCode that is present but not an integer rejects
    // the URL.
    if (auto code = url.value("errCode")) {
        auto number = parseInt(*code);
        if (!number) {
            return false;
        }
        response.errCode = *number;
    }
    response.errStr = url.value("errStr").value_or("");
    if (receiver) {
        receiver->onShareResponse(response);
    }
    return true;
}

}  // namespace

ShareClient& ShareClient::shared() {
    static ShareClient client;
    return client;
}

namespace {

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { ShareClient::shared().reset(); }};

}  // namespace

bool ShareClient::registerApp(const std::string& appId) {
    if (appId.empty()) {
        return false;
    }
    m_appId = appId;
    return true;
}

bool ShareClient::handleOpenURL(const std::string& text, ShareRequestReceiver* receiver) {
    // Before registration no URL is claimed, whatever its scheme.
    if (m_appId.empty()) {
        return false;
    }
    auto url = ShareUrl::parse(text);
    if (!url || !equalsIgnoringCase(url->scheme, m_appId)) {
        return false;
    }
    if (url->host == "request") {
        return deliverRequest(*url, receiver);
    }
    if (url->host == "response") {
        return deliverResponse(*url, receiver);
    }
    return false;
}

bool ShareClient::sendRequest(const WebPageShareRequest& request) {
    if (m_appId.empty()) {
        return false;
    }
    // Only scenes 0 and 1 pass; e.g. scene 2 records nothing and returns false.
    if (request.scene != kShareSceneChat && request.scene != kShareSceneTimeline) {
        return false;
    }
    m_sent.push_back(request);
    return true;
}

void ShareClient::reset() {
    m_appId.clear();
    m_sent.clear();
}
