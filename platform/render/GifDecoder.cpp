/*
 * Decodes a GIF's first frame from memory into a cairo ARGB32 surface at a fraction of its size.
 * giflib pulls bytes through readBytes from a Reader cursor. Records before the frame are skipped,
 * then the frame is read a line at a time in stored order, and each line is written only into the
 * output rows and columns that sample it. The screen, grown to hold the frame, is checked against
 * the pixel budget, and working memory is taken from DecodeMemory before the surface is made.
 */
#include "platform/render/GifDecoder.h"

#include <cairo.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/DecodeMemory.h"
#include "platform/render/PictureHeader.h"

namespace GifDecoder {

namespace {

// giflib's own tables and the colour maps.
constexpr std::size_t kWorkingAllowance = 256u << 10;

// A cursor over the caller's bytes, which must outlive the decode.
struct Reader {
    const unsigned char* data;
    std::size_t size;
    std::size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int length) {
    auto& reader = *static_cast<Reader*>(gif->UserData);
    // Copies only what is left when fewer than length bytes remain, and nothing for a negative
    // length; the count returned tells giflib how much it got.
    const std::size_t count =
        std::min(reader.size - reader.at, static_cast<std::size_t>(std::max(length, 0)));
    std::memcpy(out, reader.data + reader.at, count);
    reader.at += count;
    return static_cast<int>(count);
}

struct Closer {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using GifFile = std::unique_ptr<GifFileType, Closer>;

// Where each row (or column) of the result samples the picture: its middle.
std::vector<int> samples(int shown, int whole) {
    std::vector<int> at(static_cast<std::size_t>(shown));
    for (int i = 0; i < shown; ++i)
        at[i] = std::min(whole - 1, static_cast<int>((i + 0.5) * whole / shown));
    return at;
}

// The transparent colour index of a graphic control extension, or -1.
int transparentIndexOf(const GifByteType* extension) {
    constexpr int kTransparentFlag = 0x01;
    // extension[0] is the block's length byte, extension[1] its flags and extension[4] the
    // transparent index; a block shorter than 4 has no index.
    if (!extension || extension[0] < 4 || !(extension[1] & kTransparentFlag))
        return -1;
    return extension[4];
}

// Skips the records before the first frame, noting its transparent colour; false
// when the picture ends or is damaged before it.
bool readUpToFirstFrame(GifFileType* gif, int& transparent) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) == GIF_OK;
        if (type != EXTENSION_RECORD_TYPE)
            return false;  // the trailer before any frame
        int code = 0;
        GifByteType* extension = nullptr;
        if (DGifGetExtension(gif, &code, &extension) != GIF_OK)
            return false;
        // A later graphic control block before the frame replaces an earlier block's index.
        if (code == GRAPHICS_EXT_FUNC_CODE)
            transparent = transparentIndexOf(extension);
        // The remaining sub-blocks are read until giflib gives null, so the next record type is
        // read from the right place.
        while (extension) {
            if (DGifGetExtensionNext(gif, &extension) != GIF_OK)
                return false;
        }
    }
}

// The frame's lines in the order they are stored: interlaced ones in four passes.
std::vector<int> lineOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    // For height 10, pass 0 gives 0 and 8, pass 1 gives 4, pass 2 gives 2 and 6, and pass 3 gives
    // 1, 3, 5, 7 and 9: each line once.
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            order.push_back(y);
    }
    return order;
}

}  // namespace

PictureLoader::Decoded decode(const unsigned char* data, std::size_t size, double factor) {
    Reader reader{data, size};
    int error = 0;
    GifFile gif(DGifOpen(&reader, readBytes, &error));
    if (!gif)
        return {};
    // The declared screen is checked before any frame is read, so a huge header is refused early.
    if (!PictureHeader::withinBudget(std::uint64_t(std::max(gif->SWidth, 0)),
                                     std::uint64_t(std::max(gif->SHeight, 0))))
        return {};
    int transparent = -1;
    if (!readUpToFirstFrame(gif.get(), transparent))
        return {};
    const GifImageDesc& frame = gif->Image;
    if (frame.Left < 0 || frame.Top < 0 || frame.Width <= 0 || frame.Height <= 0)
        return {};
    // A first frame past its logical screen (as some encoders write them) shows whole,
    // on the screen grown to hold it, as common viewers show it; within the budget.
    const int width = std::max(gif->SWidth, frame.Left + frame.Width);
    const int height = std::max(gif->SHeight, frame.Top + frame.Height);
    // Checked again, since growing the screen can push it past the budget.
    if (!PictureHeader::withinBudget(std::uint64_t(width), std::uint64_t(height)))
        return {};
    // The frame's local palette wins over the global one; with neither, no index could be looked
    // up.
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours)
        return {};

    const double shownFactor = std::clamp(factor, 0.0, 1.0);
    // Width 300 at factor 0.125 gives ceil(37.5) = 38; the result is at least 1, even for factor
    // 0.
    const int shownWidth = std::max(1, static_cast<int>(std::ceil(width * shownFactor)));
    const int shownHeight = std::max(1, static_cast<int>(std::ceil(height * shownFactor)));
    // Covers giflib's allowance, the line buffer of frame.Width bytes, shownRowOf's ints and the
    // output pixels at 4 bytes each.
    const std::size_t need = kWorkingAllowance + std::size_t(frame.Width) +
                             std::size_t(height) * sizeof(int) +
                             std::size_t(shownWidth) * shownHeight * 4;
    const std::optional<DecodeMemory::Turn> turn = DecodeMemory::take(need);
    if (!turn)
        return {};

    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, shownWidth, shownHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return {};
    }
    cairo_surface_flush(surface);  // clear: what the frame leaves uncovered is transparent
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::vector<int> columns = samples(shownWidth, width);
    // The row of the result that samples each row of the screen, or -1.
    std::vector<int> shownRowOf(static_cast<std::size_t>(height), -1);
    const std::vector<int> rows = samples(shownHeight, height);
    // Each sampled screen row maps to its output row; rows between samples stay -1.
    for (int y = 0; y < shownHeight; ++y)
        shownRowOf[static_cast<std::size_t>(rows[y])] = y;

    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    bool read = true;
    // Every line is read, even an unsampled one, because giflib decodes the frame in sequence.
    for (const int y : lineOrder(frame.Height, frame.Interlace)) {
        if (DGifGetLine(gif.get(), line.data(), frame.Width) != GIF_OK) {
            read = false;
            break;
        }
        // frame.Top + y is below height, because height was grown to at least frame.Top +
        // frame.Height.
        const int shownRow = shownRowOf[static_cast<std::size_t>(frame.Top + y)];
        if (shownRow < 0)
            continue;
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(shownRow) * stride);
        for (int x = 0; x < shownWidth; ++x) {
            const int column = columns[static_cast<std::size_t>(x)] - frame.Left;
            if (column < 0 || column >= frame.Width)
                continue;
            const int index = line[static_cast<std::size_t>(column)];
            // A transparent or out-of-palette index leaves the cleared, fully transparent pixel.
            if (index == transparent || index >= colours->ColorCount)
                continue;
            const GifColorType& c = colours->Colors[index];
            // Fully opaque, so premultiplied ARGB32 takes the colour unchanged, as a native-endian
            // 0xAARRGGBB word.
            out[x] =
                0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
        }
    }
    // A damaged or cut-off frame gives nothing rather than a partly drawn picture.
    if (!read) {
        cairo_surface_destroy(surface);
        return {};
    }
    // Tells cairo its pixels were written directly. The size returned is the whole screen's, not
    // the shown one's.
    cairo_surface_mark_dirty(surface);
    return {surface, width, height};
}

}  // namespace GifDecoder
