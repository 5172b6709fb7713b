#pragma once

#include <memory>

class Image;

// The bundle pictures named while the app launches are decoded on a thread of
// their own, while the launch waits for its fonts and first answers, and the
// first frame takes them. Pixels that frame did not draw are let go when it is
// painted, so afterwards pictures are decoded when first drawn, as before.
namespace ImagePrefetch {

// From now until the first frame, named pictures are decoded ahead.
void begin();
// Queues a picture (a no-op outside the launch).
void add(const std::shared_ptr<const Image>& image);
// After the first frame (or at exit): stops the thread, lets go of what no draw took.
void end();

}  // namespace ImagePrefetch
