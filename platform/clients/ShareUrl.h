#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

// A URL of the form scheme://host[/][?query][#fragment], as the social app
// opens the app with. Query names and values are percent-decoded.
struct ShareUrl {
    std::string scheme;
    std::string host;
    std::vector<std::pair<std::string, std::string>> query;

    // None when the text is not of that form or holds a bad percent escape.
    static std::optional<ShareUrl> parse(const std::string& text);
    // The first value of a query name.
    std::optional<std::string> value(const std::string& name) const;
};

// Base64 in the standard or the URL-safe alphabet, padding optional; none when malformed.
std::optional<Bytes> decodeBase64(const std::string& text);
