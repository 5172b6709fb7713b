#pragma once

#include <string>

#include "platform/foundation/Value.h"

// Reading the web service's answers: {"code", "msg", "data"} or a bare array.
class ResponseEnvelope {
public:
    // The answer bytes as JSON; missing when they are not JSON.
    static Value parse(const Bytes& bytes);
    // "code" in its "%@" text form ("1", "-2"); "(null)" when absent.
    static std::string code(const Value& answer);
    static bool isSuccess(const Value& answer) { return code(answer) == "1"; }
    // "msg" as text: a string as it is, a number in its "%@" form, "" when absent.
    static std::string msg(const Value& answer);
    static Value data(const Value& answer);
    // The list of a load: the answer itself when it is a bare array, else its "data"
    // when that is an array, else an empty array.
    static Value list(const Value& answer);
    // The value when it is an array, else an empty array.
    static Value arrayOf(const Value& value);
};
