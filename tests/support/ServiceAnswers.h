#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tests/support/FakeWebService.h"

// {"code": "1", "msg": "", "data": data}: the envelope of a successful answer.
Value envelope(const Value& data);
// {"code", "msg"}: an answer without data.
Value answer(const Value& code, const std::string& msg = "");
// The last request of the method to the path; an empty one when none was sent.
RecordedRequest lastRequest(FakeWebService& service, const std::string& method,
                            const std::string& path);
// Paged list answers name their two entries of a page after the list's key and the
// page: "上海/distance/p1-a" and "-b". The name of one, and of pages first to last.
std::string pagedName(const std::string& key, const std::string& page, const char* letter);
std::vector<std::string> pageNames(const std::string& key, int first, int last);
// Lets the answers in flight land without moving the clock (toasts stay up).
void answerNow();
