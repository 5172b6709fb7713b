#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One photo of a member's album, filled by key from an "imgs" entry.
class SelfAlbumModel : public KeyValueFillable {
public:
    std::string className() const override { return "SelfAlbumModel"; }

    static std::shared_ptr<SelfAlbumModel> fromDictionary(const Value& dictionary);
    // Makes the keys known to KeyValueFilling (idempotent).
    static void registerKeys();

    Value imgId;
    Value imgUrl;
    Value imgThubnailUrl;
};
using SelfAlbumModelPtr = std::shared_ptr<SelfAlbumModel>;
