/*
 * Checks a mainland mobile number against one pattern anchored at both ends, through
 * TextPattern::matchesWhole.
 */
#include "Utils/Tools/MobileNumber.h"

#include "Utils/Tools/TextPattern.h"

namespace MobileNumber {

bool isValid(const std::string& text) {
    return TextPattern::matchesWhole(
        R"(^1(3[0-9]|4[5-9]|5[0-35-9]|6[25-7]|7[1-8]|8[0-9]|9[0-35-9])[0-9]{8}$)", text);
}

}  // namespace MobileNumber
