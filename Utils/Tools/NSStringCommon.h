#pragma once

#include <string>

#include "platform/ui/Font.h"

// Operations on texts, paths and dates. Those that act on one text take it first.
class NSStringCommon {
public:
    static double heightByString(const std::string& text, const Font& font, double width);
    static double widthByString(const std::string& text, const Font& font, double height);

    // A mainland mobile number, by the rule sign-up and sign-in use (MobileNumber).
    static bool isValidPhoneNumber(const std::string& text);
    static bool isValidEmail(const std::string& text);
    // The second identity-number check: 15 characters are widened to 18 first.
    static bool isValidPersonID(const std::string& text);
    static bool areaCode(const std::string& code);
    // `length` UTF-16 units of `text` from `start`, clipped to the text.
    static std::string substringWithString_begin_end(const std::string& text, std::size_t start,
                                                     std::size_t length);

    static std::string cachePath();
    static std::string documentPath();
    // cachePath() + "/Images", made when missing.
    static std::string imageCachePath();
    static std::string pathWithFileName(const std::string& name);
    static std::string pathWithFileName_ofType(const std::string& name, const std::string& type);

    // "yyyy-MM-dd HH:mm:ss" of the moment in UTC, the platform's printed form of a date.
    static std::string dateWithSeconds(double secondsSince1970);
    // The text as "yyyy-MM-dd HH:mm" in seconds since 1970; now when it does not parse.
    static double dateFromString(const std::string& text);
    static std::string getCurrentTimeWwithdateformatter(const std::string& format);
    static std::string md5Str(const std::string& text);
};
