/*
 * Formats and parses calendar times by pattern, either in the device zone or at a fixed offset. A
 * pattern is first split into tokens of field letters and of literal text. format breaks the
 * moment into a struct tm for the zone and prints each token. parse walks the same tokens with
 * FieldReader, checks the fields and hands them to moment. A Zone either defers to the C library's
 * local-time rules or carries a fixed offset applied around gmtime and timegm.
 */
#include "platform/foundation/DateFormat.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace DateFormat {

namespace {

// When device is true, the TZ rules of localtime and mktime apply; otherwise offsetSeconds east of
// UTC does. A default Zone{} is the device zone.
struct Zone {
    bool device = true;
    long offsetSeconds = 0;
};

// One token of a pattern: a field letter repeated `width` times, or literal text.
struct Token {
    char field = 0;
    int width = 0;
    std::string literal;
};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isKnownField(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's';
}

// "GMT+8" gives 28800 seconds, "GMT+05:30" gives 19800 and "UTC-0330" gives -12600. A colon is
// allowed only right after two digits, so "GMT+800", "GMT+8:00" and "EST" all give nullopt.
std::optional<Zone> zoneNamed(const std::string& name) {
    if (name.empty()) {
        return Zone{};
    }
    if (name.size() < 3 || (name.compare(0, 3, "GMT") != 0 && name.compare(0, 3, "UTC") != 0)) {
        return std::nullopt;
    }
    const std::string rest = name.substr(3);
    if (rest.empty()) {
        return Zone{false, 0};
    }
    if (rest[0] != '+' && rest[0] != '-') {
        return std::nullopt;
    }
    std::string digits;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (isDigit(rest[i])) {
            digits += rest[i];
        } else if (rest[i] != ':' || i != 3) {
            return std::nullopt;
        }
    }
    if (digits.empty() || digits.size() > 4 || digits.size() == 3) {
        return std::nullopt;
    }
    const int hours = std::atoi(digits.substr(0, digits.size() <= 2 ? digits.size() : 2).c_str());
    const int minutes = digits.size() == 4 ? std::atoi(digits.substr(2).c_str()) : 0;
    if (hours > 18 || minutes > 59) {
        return std::nullopt;
    }
    const long offset = hours * 3600L + minutes * 60L;
    return Zone{false, rest[0] == '-' ? -offset : offset};
}

bool breakDown(double seconds, const Zone& zone, std::tm& out) {
    if (!std::isfinite(seconds)) {
        return false;
    }
    // floor rather than truncation, so -0.5 lands on second -1, just before 1970, instead of on
    // 1970 itself.
    auto whole = static_cast<std::time_t>(std::floor(seconds));
    if (zone.device) {
        return localtime_r(&whole, &out) != nullptr;
    }
    // Shifting the instant by the offset and reading it as UTC gives the zone's wall clock: moment
    // 0 in GMT+8 reads 08:00:00.
    whole += zone.offsetSeconds;
    return gmtime_r(&whole, &out) != nullptr;
}

double compose(std::tm fields, const Zone& zone) {
    if (zone.device) {
        // -1 lets mktime decide whether daylight saving applies to this wall time.
        fields.tm_isdst = -1;
        return static_cast<double>(std::mktime(&fields));
    }
    // The fields are read as UTC and the offset is taken back off: 08:00 on the first day in GMT+8
    // gives 28800 - 28800 = 0.
    return static_cast<double>(timegm(&fields) - zone.offsetSeconds);
}

// "yyyy-MM-dd" gives y(4), "-", M(2), "-", d(2), and "HH'h'mm" gives H(2), "h", m(2). A letter
// other than y, M, d, H, m or s, such as 'E', stays literal.
std::vector<Token> tokenize(const std::string& pattern) {
    std::vector<Token> tokens;
    const auto addLiteral = [&tokens](const std::string& text) {
        // Literal text joins the literal token just before it, so parse can tell whether a field
        // abuts another by looking at the next token alone.
        if (tokens.empty() || tokens.back().field != 0) {
            tokens.push_back(Token{});
        }
        tokens.back().literal += text;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const std::size_t close = pattern.find('\'', i + 1);
            // Two quotes in a row stand for one literal quote.
            if (close == i + 1) {
                addLiteral("'");
                i += 2;
                continue;
            }
            // An unclosed quote takes the rest of the pattern as literal text.
            const std::size_t end = close == std::string::npos ? pattern.size() : close;
            addLiteral(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (isAsciiLetter(c) && isKnownField(c)) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) {
                ++j;
            }
            tokens.push_back(Token{c, static_cast<int>(j - i), {}});
            i = j;
            continue;
        }
        addLiteral(std::string(1, c));
        ++i;
    }
    return tokens;
}

std::string padded(long value, int width) {
    // The sign stays in front of the zeros, so -5 at width 3 is "-005"; a width below the digit
    // count never truncates, so 1234 at width 2 stays "1234".
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

std::string formatField(const Token& token, const std::tm& t) {
    switch (token.field) {
        case 'y': {
            const long year = t.tm_year + 1900L;
            // yy keeps only the last two digits; any other width prints the full year, padded to
            // that width.
            return token.width == 2 ? padded(year % 100, 2) : padded(year, token.width);
        }
        case 'M':
            return padded(t.tm_mon + 1, token.width);
        case 'd':
            return padded(t.tm_mday, token.width);
        case 'H':
            return padded(t.tm_hour, token.width);
        case 'm':
            return padded(t.tm_min, token.width);
        case 's':
            return padded(t.tm_sec, token.width);
        default:
            return token.literal;
    }
}

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1..12 to index kDays; parse checks that range before calling this.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Two-digit years fall in the 100 years starting 80 years before now.
int expandTwoDigitYear(int yy) {
    std::tm today{};
    // Reads the main run loop's clock in the device zone, so a manual clock makes the expansion
    // repeatable.
    breakDown(now(), Zone{}, today);
    const int current = today.tm_year + 1900;
    const int start = current - 80;
    // Puts yy in start's century and moves it up one century when it falls before start. The yy
    // equal to start's last two digits stays put; one below it goes a century later.
    int year = start - start % 100 + yy;
    if (year < start) {
        year += 100;
    }
    return year;
}

// Consumes the text from left to right from m_pos. It holds a reference, so the text must outlive
// the reader.
class FieldReader {
public:
    explicit FieldReader(const std::string& text) : m_text(text) {}

    // On a mismatch the position stays where it was.
    bool literal(const std::string& expected) {
        if (m_text.compare(m_pos, expected.size(), expected) != 0) {
            return false;
        }
        m_pos += expected.size();
        return true;
    }

    // Reads between 1 and maxDigits digits (exactly `exact` when abutting another field).
    std::optional<int> number(int maxDigits, bool exact) {
        std::size_t end = m_pos;
        while (end < m_text.size() && isDigit(m_text[end]) &&
               end - m_pos < static_cast<std::size_t>(maxDigits)) {
            ++end;
        }
        const std::size_t count = end - m_pos;
        // With exact set, exactly maxDigits digits are needed: for "HHmm" and "0930", H reads "09"
        // and m reads "30". No sign is read, so values are never negative.
        if (count == 0 || (exact && count != static_cast<std::size_t>(maxDigits))) {
            return std::nullopt;
        }
        const int value = std::atoi(m_text.substr(m_pos, count).c_str());
        m_pos = end;
        return value;
    }

    // parse checks this so that trailing text fails the whole match.
    bool atEnd() const { return m_pos == m_text.size(); }

private:
    const std::string& m_text;
    std::size_t m_pos = 0;
};

// An abutting field uses its pattern width as a fixed digit count, so "yMd" expects one digit
// each. Otherwise y reads up to 4 digits (2 for yy) and each other field up to 2.
int maxDigitsOf(const Token& token, bool abutting) {
    if (abutting) {
        return token.width;
    }
    if (token.field == 'y') {
        return token.width == 2 ? 2 : 4;
    }
    return 2;
}

}  // namespace

std::string format(double secondsSince1970, const std::string& pattern,
                   const std::string& timeZone) {
    // An unknown zone or a non-finite time makes the result the empty string.
    const auto zone = zoneNamed(timeZone);
    std::tm t{};
    if (!zone || !breakDown(secondsSince1970, *zone, t)) {
        return "";
    }
    std::string out;
    for (const auto& token : tokenize(pattern)) {
        out += formatField(token, t);
    }
    return out;
}

std::optional<double> parse(const std::string& text, const std::string& pattern,
                            const std::string& timeZone) {
    const auto zone = zoneNamed(timeZone);
    if (!zone) {
        return std::nullopt;
    }
    const auto tokens = tokenize(pattern);
    Components fields;
    FieldReader reader(text);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.field == 0) {
            if (!reader.literal(token.literal)) {
                return std::nullopt;
            }
            continue;
        }
        // A field counts as abutting only when the very next token is another field; any literal
        // between them, even one character, lets it take a variable width.
        const bool abutting = i + 1 < tokens.size() && tokens[i + 1].field != 0;
        const auto value = reader.number(maxDigitsOf(token, abutting), abutting);
        if (!value) {
            return std::nullopt;
        }
        switch (token.field) {
            case 'y':
                fields.year = token.width == 2 ? expandTwoDigitYear(*value) : *value;
                break;
            case 'M':
                fields.month = *value;
                break;
            case 'd':
                fields.day = *value;
                break;
            case 'H':
                fields.hour = *value;
                break;
            case 'm':
                fields.minute = *value;
                break;
            case 's':
                fields.second = *value;
                break;
        }
    }
    // Leftover text fails the match, as with "12:30x" against "HH:mm".
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    // The month is checked before daysInMonth so that its table index is valid; hour, minute and
    // second need no lower bound because numbers carry no sign.
    if (fields.month < 1 || fields.month > 12 || fields.day < 1 ||
        fields.day > daysInMonth(fields.year, fields.month) || fields.hour > 23 ||
        fields.minute > 59 || fields.second > 59) {
        return std::nullopt;
    }
    // moment parses the zone name again and turns the fields into seconds.
    return moment(fields, timeZone);
}

double now() {
    return RunLoop::main().calendarNow();
}

void setTimeZone(const std::string& tz) {
    if (tz.empty()) {
        // An empty name unsets TZ, so the system's default zone applies.
        unsetenv("TZ");
    } else {
        setenv("TZ", tz.c_str(), 1);
    }
    // tzset makes the C library reread TZ, which localtime_r is not required to do on its own.
    tzset();
}

Components components(double secondsSince1970, const std::string& timeZone) {
    Components out;
    const auto zone = zoneNamed(timeZone);
    std::tm t{};
    if (!zone || !breakDown(secondsSince1970, *zone, t)) {
        // On a bad zone or time, the Components defaults come back unchanged.
        return out;
    }
    out.year = t.tm_year + 1900;
    out.month = t.tm_mon + 1;
    out.day = t.tm_mday;
    out.hour = t.tm_hour;
    out.minute = t.tm_min;
    out.second = t.tm_sec;
    // tm_wday counts Sunday as 0, so adding one makes Sunday 1.
    out.weekday = t.tm_wday + 1;
    return out;
}

std::optional<double> moment(const Components& fields, const std::string& timeZone) {
    const auto zone = zoneNamed(timeZone);
    if (!zone) {
        return std::nullopt;
    }
    std::tm t{};
    t.tm_year = fields.year - 1900;
    t.tm_mon = fields.month - 1;
    t.tm_mday = fields.day;
    t.tm_hour = fields.hour;
    t.tm_min = fields.minute;
    t.tm_sec = fields.second;
    return compose(t, *zone);
}

}  // namespace DateFormat
