#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "tests/support/FakeWebService.h"

// {"code": "1", "msg": "", "data": data}: the envelope of a successful answer.
Value envelope(const Value& data);
// {"code", "msg"}: an answer without data.
Value answer(const Value& code, const std::string& msg = "");
// The last request of the method to the path; an empty one when none was sent.
RecordedRequest lastRequest(FakeWebService& service, const std::string& method,
                            const std::string& path);
// Lets the answers in flight land without moving the clock (toasts stay up).
void answerNow();
