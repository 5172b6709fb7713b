#pragma once

#include <string>

// Addresses of web pages and what they refer to.
namespace WebUrl {

// The reference resolved against the base by the standard rules (RFC 3986), or
// empty when the base is not an absolute URL or the result is not one. A
// reference that is absolute already comes back normalised.
std::string resolve(const std::string& base, const std::string& reference);
// Whether the address is an absolute http or https URL with a host: the only
// kind a page, style sheet, picture or link may load.
bool isHttp(const std::string& url);
// The URL without its "#fragment".
std::string withoutFragment(const std::string& url);

}  // namespace WebUrl
