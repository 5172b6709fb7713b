#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/render/Image.h"

// Images from URLs: memory cache, disk cache under <home>/Library/Caches/ImageCache,
// placeholder while loading or when the download fails. Main thread only; downloaded
// pictures are tried (size, turn, damage) on threads of their own and land through
// the run loop; their pixels are decoded when drawn, at the size drawn, within the
// one budget of decoded pictures (DecodedPictureBudget).
// A cached image (or a URL that is not http/https) is settled at once; a download
// lands later through the run loop. Requests for one URL share one download.
// Image views and buttons load through platform/ui/ImageCacheViews.h.
namespace ImageCache {

using Completion = std::function<void(ImagePtr image, const Bytes& bytes)>;

// Fetches the image's bytes (cached); the completion gets none on failure.
void download(const std::string& url, Completion completion);
ImagePtr cachedImage(const std::string& url);
void clearMemory();
// Forgets the images in memory and the downloads waited for.
void reset();
// Images are held up to a byte cap (50 MB by default) of what they keep in memory
// (the file bytes of a small picture, an entry's bookkeeping; their decoded pixels
// are DecodedPictureBudget's), the least recently used out first. Views keep the
// images they show.
void setMemoryLimit(std::size_t bytes);
// What an entry counts beside the bytes its image keeps.
constexpr std::size_t kEntryBytes = 1u << 10;
std::size_t memoryLimit();
std::size_t memoryBytes();
// The bytes of pictures on their way (on the wire, being tried, written to their disk
// copy) stay within one budget (64 MB by default), whoever asked for them: a page, a
// list, a picture fetched again. A download counts the most a picture's answer may
// hold before it starts and waits its turn, in order, while those on their way hold
// too much for it (it fails when it could never fit); once its answer is in it counts
// the bytes that came, given back when they are on disk or kept with the picture.
constexpr std::size_t kDefaultBytesOnTheirWay = 64u << 20;
void setBytesOnTheirWayLimit(std::size_t bytes);
std::size_t bytesOnTheirWayLimit();
// Counted now by the downloads started and not finished.
std::size_t bytesOnTheirWay();
// Downloads waiting for their turn.
std::size_t downloadsWaiting();
// The disk cache's cap (200 MB by default): past it, the least recently used files go.
void setDiskLimit(std::uintmax_t bytes);
void clearDisk();
std::string diskPath(const std::string& url);
// A picture read from its disk copy whose copy is found gone when it is drawn is
// fetched again; once it has its bytes again this is called (on the main thread)
// so that what shows it is drawn again.
void setWhenFetchedAgain(std::function<void()> repaint);

}  // namespace ImageCache
