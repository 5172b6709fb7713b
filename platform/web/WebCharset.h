#pragma once

#include <string>
#include <string_view>

// The character set of a web page and its conversion to UTF-8.
namespace WebCharset {

// The charset named by a Content-Type value ("text/html; charset=GBK" -> "gbk"),
// lowercased; empty when it names none.
std::string fromContentType(std::string_view contentType);
// The charset a page declares in its first 1024 bytes: <meta charset="..."> or
// <meta http-equiv="Content-Type" content="...; charset=...">; empty when none.
std::string fromMeta(std::string_view page);
// The charset to read a page with: a byte-order mark first, then the answer's
// Content-Type, then the page's own declaration, else UTF-8.
std::string detect(std::string_view bytes, std::string_view contentType);
// The bytes as UTF-8. GB2312 and GBK read as GB18030 (their superset); an unknown
// charset reads as UTF-8. Malformed input becomes U+FFFD, never an error.
std::string toUtf8(std::string_view bytes, const std::string& charset);
// Valid UTF-8: every malformed sequence replaced with U+FFFD.
std::string validUtf8(std::string_view bytes);

}  // namespace WebCharset
