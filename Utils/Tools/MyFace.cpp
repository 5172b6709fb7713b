/*
 * Prefers the stored picture; a stored value that is not data, or data that does not decode, falls
 * back to the bundled asset.
 */
#include "Utils/Tools/MyFace.h"

#include "Utils/Tools/AccountRecord.h"

ImagePtr MyFace::image() {
    const Value stored = AccountRecord::value("my_face");
    if (stored.isData()) {
        if (auto picture = Image::fromBytes(stored.bytes()))
            return picture;
    }
    return Image::named("my_face");
}
