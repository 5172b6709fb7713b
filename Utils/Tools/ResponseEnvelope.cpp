/*
 * Reads the web service's answers. parse turns the bytes into a value, and the other helpers take
 * "code", "msg", "data" or a list out of it, falling back to text or an empty array.
 */
#include "Utils/Tools/ResponseEnvelope.h"

Value ResponseEnvelope::parse(const Bytes& bytes) {
    return Value::parseJson(bytes);
}

std::string ResponseEnvelope::code(const Value& answer) {
    return answer["code"].description();
}

std::string ResponseEnvelope::msg(const Value& answer) {
    const Value message = answer["msg"];
    if (message.isString()) {
        return message.string();
    }
    if (message.isNumber() || message.isBool()) {
        return message.description();
    }
    // Objects, arrays and absent keys all give the empty text.
    return "";
}

Value ResponseEnvelope::data(const Value& answer) {
    return answer["data"];
}

Value ResponseEnvelope::list(const Value& answer) {
    if (answer.isArray()) {
        return answer;
    }
    const Value items = answer["data"];
    return items.isArray() ? items : Value::array();
}

Value ResponseEnvelope::arrayOf(const Value& value) {
    return value.isArray() ? value : Value::array();
}
