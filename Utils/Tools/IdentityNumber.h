#pragma once

#include <string>

// What the two resident identity number checks share: the province
// codes and the check character of the national standard.
class IdentityNumber {
public:
    // One of the 35 two-digit province codes ("11" 北京 ... "91" 国外).
    static bool isProvinceCode(const std::string& code);
    // The check character ("10X98765432") of the first 17 characters; a character
    // that is not a digit weighs as 0. Empty when fewer than 17 are given.
    static std::string checkCharacter(const std::string& first17);
};
