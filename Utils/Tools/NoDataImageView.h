#pragma once

#include <string>

#include "platform/ui/ImageView.h"

// The picture a screen shows in place of a list that is empty or failed to load:
// a square half the screen wide, centred on a point of the parent.
namespace NoDataImageView {

ImageViewPtr add(const ViewPtr& parent, const std::string& imageName, Point centre,
                 ContentMode mode);

}  // namespace NoDataImageView
