// JSON answers as the app reads them: parse, walk every element, describe, write
// back, and change copies. Nothing may crash, hang, read past a buffer, or change
// the value that was copied.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace {

void walk(const Value& value, int depth) {
    if (depth > Value::kMaxJsonDepth) {
        __builtin_trap();
    }
    for (const auto& item : value.items()) {
        walk(item, depth + 1);
    }
    for (const auto& [key, item] : value.entries()) {
        if (value[key].isMissing()) {
            __builtin_trap();
        }
    }
    static_cast<void>(value.text());
    static_cast<void>(value.integerValue());
    static_cast<void>(value.doubleValue());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Value value = Value::parseJson(text);
    if (value.isMissing()) {
        return 0;
    }
    walk(value, 0);
    static_cast<void>(value.description());
    const std::string before = value.toJson();

    Value copy = value;
    Value first =
        value[0].isMissing() ? value[value.keys().empty() ? "" : value.keys()[0]] : value[0];
    first.set("fuzz", copy);
    copy.append(first);
    copy.set("fuzz", first);
    if (value.toJson() != before) {
        __builtin_trap();
    }
    return 0;
}
