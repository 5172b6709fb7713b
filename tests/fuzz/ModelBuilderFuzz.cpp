// List answers turned into records by the model builder, and the records back
// into dictionaries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Utils/Tools/AssignToObject.h"
#include "clubs/MoreModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Value answer =
        Value::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    MoreModel::registerKeys();
    // The answer is tried both as it stands and under its "data" key, each read once as a list of
    // records and once as a single record.
    for (const Value& list : {answer, answer["data"]}) {
        for (const auto& model : AssignToObject::customModel_fromArr("MoreModel", list)) {
            // The dictionary is thrown away: the input only has to be built into records and
            // written back without crashing.
            static_cast<void>(AssignToObject::dictionaryWithModel(*model));
        }
        if (const auto model = AssignToObject::customModel_fromDictionary("MoreModel", list)) {
            static_cast<void>(AssignToObject::dictionaryWithModel(*model));
        }
    }
    return 0;
}
