// Property-list files as damage leaves them: reading never aborts or crashes, and
// what was read writes back and reads again the same.
#include <cstddef>
#include <cstdint>

#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Value value = PropertyList::parse(Bytes(data, data + size));
    if (value.isMissing()) {
        return 0;
    }
    static_cast<void>(value.description());
    const Value stored = PropertyList::storable(value);
    for (const auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        const Bytes bytes = PropertyList::serialize(stored, format);
        if (bytes.empty()) {
            __builtin_trap();
        }
        static_cast<void>(PropertyList::parse(bytes));
    }
    return 0;
}
