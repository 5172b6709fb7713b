/*
 * Finds a page's character set and turns its bytes into valid UTF-8. detect tries a byte-order
 * mark, then the header's charset parameter, then a meta declaration near the top, and falls back
 * to UTF-8. toUtf8 either validates the bytes directly or converts them through iconv, replacing
 * each byte iconv rejects, and passes every result through Utf8::wellFormed last.
 */
#include "platform/web/WebCharset.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/foundation/Utf8.h"

namespace WebCharset {

namespace {

// Only this many leading bytes are searched for a meta declaration; one cut off at the limit is
// read as far as it goes.
constexpr std::size_t kMetaScanBytes = 1024;
// Appended once for each input byte that iconv cannot convert.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The value after "charset=" in a text, quotes and trailing parameters dropped.
std::string charsetParameter(std::string_view text) {
    // Lowercasing lets "Charset" or "CHARSET" match and makes the returned name lowercase; the
    // first "charset" anywhere in the text is taken.
    const std::string lower = lowered(text);
    const std::size_t at = lower.find("charset");
    if (at == std::string::npos)
        return {};
    // Skips the seven letters of "charset": in "text/html; charset=GBK" the word starts at 11, '='
    // sits at 18 and the value read is "gbk".
    std::size_t i = at + 7;
    while (i < lower.size() && isSpace(lower[i]))
        ++i;
    if (i >= lower.size() || lower[i] != '=')
        return {};
    ++i;
    while (i < lower.size() && isSpace(lower[i]))
        ++i;
    // Only an opening quote is skipped; the closing one ends the value because quotes are not
    // among the name characters.
    if (i < lower.size() && (lower[i] == '"' || lower[i] == '\''))
        ++i;
    std::size_t end = i;
    while (end < lower.size() &&
           (std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '-' ||
            lower[end] == '_' || lower[end] == ':' || lower[end] == '.'))
        ++end;
    return lower.substr(i, end - i);
}

// The attribute's value in one tag's text (lowercased), or none. Attributes are
// read one by one, so a name inside another attribute's value does not count.
bool attributeValue(const std::string& tag, const std::string& name, std::string& value) {
    // Starts after the tag's name, at the first space or slash; a tag without one has no
    // attributes.
    std::size_t i = tag.find_first_of(" \t\n\r\f/");
    while (i != std::string::npos && i < tag.size()) {
        while (i < tag.size() && (isSpace(tag[i]) || tag[i] == '/'))
            ++i;
        if (i >= tag.size() || tag[i] == '>')
            return false;
        const std::size_t nameStart = i;
        while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=' && tag[i] != '>' &&
               tag[i] != '/')
            ++i;
        const std::string attribute = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        std::string found;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && isSpace(tag[i]))
                ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                const char quote = tag[i];
                const std::size_t end = tag.find(quote, i + 1);
                found =
                    tag.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
                // An unclosed quote takes the rest of the tag as the value.
                i = end == std::string::npos ? tag.size() : end + 1;
            } else {
                const std::size_t start = i;
                while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '>')
                    ++i;
                found = tag.substr(start, i - start);
            }
        }
        // An attribute with no '=' matches with an empty value, and the first attribute of that
        // name wins.
        if (attribute == name) {
            value = found;
            return true;
        }
    }
    return false;
}

// These names are all read with iconv's GB18030 converter; any other name is passed to iconv
// unchanged.
std::string iconvName(const std::string& charset) {
    if (charset == "gb2312" || charset == "gbk" || charset == "gb18030" || charset == "x-gbk" ||
        charset == "cp936" || charset == "gb_2312-80" || charset == "euc-cn")
        return "GB18030";
    return charset;
}

// An empty name and ASCII take the UTF-8 path, since ASCII bytes are already valid UTF-8.
bool isUtf8Name(const std::string& charset) {
    return charset.empty() || charset == "utf-8" || charset == "utf8" ||
           charset == "unicode-1-1-utf-8" || charset == "us-ascii" || charset == "ascii";
}

}  // namespace

std::string fromContentType(std::string_view contentType) {
    return charsetParameter(contentType);
}

std::string fromMeta(std::string_view page) {
    const std::string head = lowered(page.substr(0, std::min(page.size(), kMetaScanBytes)));
    std::size_t at = 0;
    while ((at = head.find("<meta", at)) != std::string::npos) {
        const std::size_t end = head.find('>', at);
        const std::string tag =
            head.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        // Moving past "<meta" keeps the next search from finding the same tag again.
        at += 5;
        std::string value;
        // A charset attribute beats http-equiv in the same tag, and all whitespace inside its
        // value is removed, not only at the ends.
        if (attributeValue(tag, "charset", value)) {
            std::string trimmed;
            for (char c : value) {
                if (!isSpace(c))
                    trimmed += c;
            }
            return trimmed;
        }
        std::string equiv;
        if (attributeValue(tag, "http-equiv", equiv) && equiv == "content-type" &&
            attributeValue(tag, "content", value)) {
            const std::string charset = charsetParameter(value);
            if (!charset.empty())
                return charset;
        }
    }
    return {};
}

std::string detect(std::string_view bytes, std::string_view contentType) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return "utf-8";
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return "utf-16le";
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return "utf-16be";
    std::string charset = fromContentType(contentType);
    if (charset.empty())
        charset = fromMeta(bytes);
    return charset.empty() ? "utf-8" : charset;
}

std::string validUtf8(std::string_view bytes) {
    return Utf8::wellFormed(bytes);
}

std::string toUtf8(std::string_view bytes, const std::string& charset) {
    const std::string name = lowered(charset);
    if (isUtf8Name(name)) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3);
        return validUtf8(bytes);
    }
    iconv_t converter = iconv_open("UTF-8", iconvName(name).c_str());
    // A name iconv does not know falls back to reading the bytes as UTF-8.
    if (converter == reinterpret_cast<iconv_t>(-1))
        return validUtf8(bytes);
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    // Converts in passes through the 4096-byte buffer; iconv moves in and inLeft past what it
    // consumed, and what it wrote is kept even when it stops on an error.
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1))
            continue;
        // E2BIG only means the buffer filled: the next pass starts with an empty one.
        if (errno == E2BIG)
            continue;
        // A byte that does not belong to the charset (EILSEQ), or a cut-off
        // sequence at the end (EINVAL): one replacement character, then go on.
        out += kReplacement;
        // Skips one byte so the loop always advances, then resets the converter's shift state
        // before going on.
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    return validUtf8(out);
}

}  // namespace WebCharset
