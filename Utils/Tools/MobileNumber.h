#pragma once

#include <string>

// The one rule for a mainland mobile number, shared by every screen that asks for
// one (sign-in, sign-up, the forgotten password, the phone change and editor).
namespace MobileNumber {

// 11 ASCII digits in a range the carriers hand out: 13x, 145-149, 15x but 154,
// 162, 165-167, 171-178, 18x and 19x but 194. 154 and 194 are not handed out and
// 170 (resold numbers) stays refused.
bool isValid(const std::string& text);

}  // namespace MobileNumber
