#pragma once

#include "platform/render/Image.h"

// The member's own avatar: the picture stored under the record's "my_face", or
// the asset "my_face" while none is stored (the empty text of a new record, no key).
class MyFace {
public:
    static ImagePtr image();
};
