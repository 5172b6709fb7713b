/*
 * Holds pictures as cairo surfaces. A picture is either decoded at once or kept as a source (a
 * file path or shared bytes), with the size its header or a trial decode gave, and decoded only
 * when drawn. surface and scaledSurface decode under the image's mutex, then report the bytes held
 * to DecodedPictureBudget after releasing it. The budget may later call letGoOfDecoded, after
 * which the next draw decodes again. Every decode first passes the header's pixel budget and takes
 * its working memory from DecodeMemory. Named bundle pictures are cached by name and handed to
 * ImagePrefetch.
 */
#include "platform/render/Image.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "platform/foundation/Paths.h"
#include "platform/render/DecodeMemory.h"
#include "platform/render/DecodedPictureBudget.h"
#include "platform/render/ImagePrefetch.h"
#include "platform/render/PictureHeader.h"
#include "platform/render/PictureLoader.h"

namespace {

// JPEG has no alpha: transparent parts come out white.
GdkPixbuf* opaquePixbufFromSurface(cairo_surface_t* surface) {
    // Flushed before its pixels are read directly, as cairo requires.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int sourceStride = cairo_image_surface_get_stride(surface);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    if (!pixbuf)
        return nullptr;
    const int targetStride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* target = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        auto* in = reinterpret_cast<const std::uint32_t*>(source + y * sourceStride);
        guchar* out = target + y * targetStride;
        for (int x = 0; x < width; ++x, out += 3) {
            const std::uint32_t p = in[x];
            const int a = p >> 24;
            // The pixels are premultiplied, so adding 255 - alpha composites over white: alpha 128
            // with red 100 gives 100 + 127 = 227. A premultiplied channel never exceeds its alpha,
            // so each sum stays within 255.
            const int white = 255 - a;
            out[0] = static_cast<guchar>(((p >> 16) & 0xff) + white);
            out[1] = static_cast<guchar>(((p >> 8) & 0xff) + white);
            out[2] = static_cast<guchar>((p & 0xff) + white);
        }
    }
    return pixbuf;
}

// PNG goes straight to cairo's pixels (premultiplied, no orientation to apply),
// without the image loaders' start-up.
constexpr std::size_t kPngHeaderEnd = 24;  // signature, IHDR length and type, width, height
// cairo's largest image side: a PNG is always decoded whole, at its own size.
constexpr std::uint32_t kMaxPngSide = (1u << 15) - 1;

bool startsAsPng(const unsigned char* data, std::size_t size) {
    return PictureHeader::kindOf(data, size) == PictureHeader::Kind::Png;
}

// Whether a picture may be decoded whole: it is of a format whose size is read
// before decoding (PNG, JPEG, GIF) and its header declares a size within the pixel
// budget. Other formats (BMP, TIFF, SVG, ICNS, ...) allocate or decode the whole
// picture before their loader tells its size: they are never decoded.
bool declaredWithinBudget(const unsigned char* data, std::size_t size) {
    const auto declared = PictureHeader::read(data, size);
    return declared && PictureHeader::withinBudget(declared->width, declared->height);
}

// Width and height from a PNG's header, without decoding; false when it is no PNG
// or its pixels are beyond the budget.
bool pngSize(const unsigned char* head, std::size_t size, int& width, int& height) {
    if (!startsAsPng(head, size))
        return false;
    const auto declared = PictureHeader::read(head, size);
    // Both the side limit and the pixel budget must pass; a 40000x1 PNG is refused by the side
    // limit alone.
    if (!declared || declared->width > kMaxPngSide || declared->height > kMaxPngSide ||
        !PictureHeader::withinBudget(declared->width, declared->height))
        return false;
    width = static_cast<int>(declared->width);
    height = static_cast<int>(declared->height);
    return true;
}

// The first bytes of a file, enough for a PNG's size.
std::size_t readHead(const std::string& path, unsigned char (&head)[kPngHeaderEnd]) {
    std::size_t read = 0;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        // Fewer than 24 bytes when the file is shorter, and 0 when it cannot be opened.
        read = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
    }
    return read;
}

cairo_surface_t* checkedPng(cairo_surface_t* surface) {
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        return surface;
    cairo_surface_destroy(surface);
    return nullptr;
}

// libpng's rows and state beside the pixels.
constexpr std::size_t kPngWorkingAllowance = 256u << 10;

// A PNG decode's turn in the decode memory: its pixels and libpng's own.
std::optional<DecodeMemory::Turn> pngTurn(int width, int height) {
    // For 100x50, this is 20,000 bytes of pixels, 800 for rows and the 256 KiB allowance. Nothing
    // is decoded when the turn is refused.
    return DecodeMemory::take(std::size_t(width) * std::size_t(height) * 4 +
                              std::size_t(width) * 8 + kPngWorkingAllowance);
}

cairo_surface_t* pngFromBytes(const unsigned char* data, std::size_t size) {
    int width = 0;
    int height = 0;
    if (!pngSize(data, size, width, height))
        return nullptr;
    const auto turn = pngTurn(width, height);
    if (!turn)
        return nullptr;
    struct Reader {
        const unsigned char* data;
        std::size_t size;
        std::size_t at = 0;
    } reader{data, size};
    const auto read = [](void* closure, unsigned char* out, unsigned int length) {
        auto& r = *static_cast<Reader*>(closure);
        // Reading past the end is an error, not a short copy, so a truncated PNG fails and
        // checkedPng discards it.
        if (r.size - r.at < length)
            return CAIRO_STATUS_READ_ERROR;
        std::copy_n(r.data + r.at, length, out);
        r.at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    return checkedPng(cairo_image_surface_create_from_png_stream(read, &reader));
}

// Pixels of a PNG file whose size was read before: null when it went bad since.
cairo_surface_t* pngFromFile(const std::string& path) {
    unsigned char head[kPngHeaderEnd] = {};
    int width = 0;
    int height = 0;
    if (!pngSize(head, readHead(path, head), width, height))
        return nullptr;  // replaced since by another picture, or by one beyond the budget
    const auto turn = pngTurn(width, height);
    if (!turn)
        return nullptr;
    return checkedPng(cairo_image_surface_create_from_png(path.c_str()));
}

// PNG by cairo, JPEG and GIF by their loaders, within the budget; nothing else.
std::shared_ptr<Image> decoded(const unsigned char* data, std::size_t size, double scale) {
    // Empty input, and formats whose size is unknown before decoding, are refused before any
    // loader runs.
    if (size == 0 || !declaredWithinBudget(data, size))
        return nullptr;
    const PictureHeader::Kind kind = PictureHeader::kindOf(data, size);
    cairo_surface_t* surface = kind == PictureHeader::Kind::Png
                                   ? pngFromBytes(data, size)
                                   : PictureLoader::decode(data, size, kind);
    // The name is left empty, and the surface's ownership passes to the Image.
    return surface ? std::make_shared<Image>(surface, scale, "") : nullptr;
}

// JPEG and GIF tried at this part of their size when read: enough to find their
// turn and damage, and the JPEG decoder's smallest scale.
constexpr double kTryFactor = 1.0 / 8;

// The pixels of a source, about `factor` times their whole size for JPEG and GIF,
// with the whole picture's size; none when it went bad since it was read
// (replaced, damaged, beyond the budget).
PictureLoader::Decoded decodeSource(const std::string& file, const Bytes* bytes,
                                    PictureHeader::Kind kind, double factor) {
    // A PNG is always decoded whole, so its surface's size is also the whole picture's size.
    const auto whole = [](cairo_surface_t* surface) {
        return surface ? PictureLoader::Decoded{surface, cairo_image_surface_get_width(surface),
                                                cairo_image_surface_get_height(surface)}
                       : PictureLoader::Decoded{};
    };
    // cairo reads PNG files from the path itself. Other files are read whole into contents, which
    // lives only for this call.
    if (kind == PictureHeader::Kind::Png && !file.empty())
        return whole(pngFromFile(file));
    std::string contents;
    const unsigned char* data = bytes ? bytes->data() : nullptr;
    std::size_t size = bytes ? bytes->size() : 0;
    if (!bytes) {
        // A file may have been replaced since; kept bytes were checked when read.
        if (!Paths::readFile(file, contents))
            return {};
        data = reinterpret_cast<const unsigned char*>(contents.data());
        size = contents.size();
        // The file read again must still be the same kind and within the budget, or the source
        // counts as gone bad.
        if (PictureHeader::kindOf(data, size) != kind || !declaredWithinBudget(data, size))
            return {};
    }
    if (kind == PictureHeader::Kind::Png)
        return whole(pngFromBytes(data, size));
    return PictureLoader::decodeAt(data, size, kind, factor);
}

// The source's pixels at exactly this size.
cairo_surface_t* resample(cairo_surface_t* source, int width, int height) {
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(scaled);
    // Scales from the source's pixels to the target's: going from 400 to 100 wide gives 0.25.
    cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(source),
                static_cast<double>(height) / cairo_image_surface_get_height(source));
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // PAD repeats the edge pixels, so the filter does not blend transparency into the border.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(scaled);
    return scaled;
}

std::size_t bytesOf(cairo_surface_t* surface) {
    return surface ? std::size_t(cairo_image_surface_get_width(surface)) *
                         std::size_t(cairo_image_surface_get_height(surface)) * 4
                   : 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct NameParts {
    std::string base;
    std::string extension;  // without the dot; empty when the name has none
};

NameParts splitName(const std::string& name) {
    // Only these extensions are split off: "icon.tiff" stays a single base with no extension.
    static const char* known[] = {"png", "jpg", "jpeg", "gif"};
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return {name, ""};
    std::string extension = name.substr(dot + 1);
    for (const char* k : known) {
        if (extension == k)
            return {name.substr(0, dot), extension};
    }
    return {name, ""};
}

// The bundle file for a name and type, also in its "@2x" form.
std::string findResource(const std::string& base, const std::string& extension) {
    std::string path = Bundle::pathForResource(base, extension);
    // "button" with "png" falls back to "button@2x" when the plain file is missing; a base already
    // ending in @2x is not doubled.
    if (path.empty() && !endsWith(base, "@2x"))
        path = Bundle::pathForResource(base + "@2x", extension);
    return path;
}

// Files named "x@2x.png" hold twice as many pixels as points.
double scaleOfFile(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const auto dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    return endsWith(stem, "@2x") ? 2 : 1;
}

std::map<std::string, std::shared_ptr<Image>>& namedCache() {
    static std::map<std::string, std::shared_ptr<Image>> cache;
    return cache;
}

}  // namespace

Image::Image(cairo_surface_t* surface, double scale, std::string name)
    : m_surface(surface), m_scale(scale > 0 ? scale : 1), m_name(std::move(name)) {
    if (m_surface) {
        m_pixelWidth = cairo_image_surface_get_width(m_surface);
        m_pixelHeight = cairo_image_surface_get_height(m_surface);
    }
}

// The lazy form holds no pixels yet, only the size. The source kind starts as PNG, and callers
// overwrite m_source as needed.
Image::Image(std::string file, int pixelWidth, int pixelHeight, double scale)
    : m_source{std::move(file), nullptr, PictureHeader::Kind::Png},
      m_pixelWidth(pixelWidth),
      m_pixelHeight(pixelHeight),
      m_scale(scale > 0 ? scale : 1) {}

std::shared_ptr<Image> Image::stretchableImage(double leftCapWidth, double topCapHeight) const {
    std::shared_ptr<Image> copy;
    {
        std::lock_guard lock(m_mutex);
        if (m_surface) {
            // The copy takes its own reference on the decoded surface, so each image destroys its
            // own.
            copy = std::make_shared<Image>(cairo_surface_reference(m_surface), m_scale, m_name);
        } else if (!m_source.empty()) {
            // When nothing is decoded yet, the copy gets the same source and decodes on its own
            // when drawn.
            copy = std::make_shared<Image>(std::string(), m_pixelWidth, m_pixelHeight, m_scale);
            copy->m_source = m_source;
            copy->m_name = m_name;
        }
    }
    if (!copy)
        return nullptr;
    const Size natural = size();
    const double left = std::clamp(leftCapWidth, 0.0, natural.width);
    const double top = std::clamp(topCapHeight, 0.0, natural.height);
    // Caps are clamped to the natural size, and one point is left for the middle: 20 points wide
    // with a left cap of 5 leaves 20 - 5 - 1 = 14 for the right.
    copy->m_capInsets = {top, left, std::max(0.0, natural.height - top - 1),
                         std::max(0.0, natural.width - left - 1)};
    return copy;
}

Image::~Image() {
    // Leaves the budget first, so the budget holds no pointer to this image afterwards.
    DecodedPictureBudget::forget(*this);
    for (cairo_surface_t* scaled : m_scaled)
        cairo_surface_destroy(scaled);
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (m_decodedAhead)
        cairo_surface_destroy(m_decodedAhead);
}

void Image::decodeAhead() const {
    std::lock_guard lock(m_mutex);
    // Only a lazy image with nothing decoded yet decodes ahead, at full size. The result is not
    // counted by the budget until surface or scaledSurface takes it.
    if (m_surface || m_decodedAhead || !m_scaled.empty() || m_source.empty())
        return;
    m_decodedAhead = decodeSourceLocked(1).surface;
}

void Image::dropDecodedAhead() const {
    std::lock_guard lock(m_mutex);
    if (m_decodedAhead)
        cairo_surface_destroy(m_decodedAhead);
    m_decodedAhead = nullptr;
}

void Image::decodeFromFile(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    // Switches a kept-bytes or gone-file source to the file and frees the bytes; a file source
    // whose file is present is left as it is.
    if (m_source.bytes || m_fileGone) {
        m_source.file = path;
        m_source.bytes.reset();
        m_fileGone = false;
    }
}

std::size_t Image::keptBytes() const {
    std::lock_guard lock(m_mutex);
    return m_source.bytes ? m_source.bytes->size() : 0;
}

void Image::setWhenFileGone(std::function<void()> fetchAgain) const {
    std::lock_guard lock(m_mutex);
    m_whenFileGone = std::move(fetchAgain);
}

bool Image::awaitsItsFile() const {
    std::lock_guard lock(m_mutex);
    return m_fileGone;
}

void Image::letGoOfDecoded() const {
    std::lock_guard lock(m_mutex);
    // Pixels made directly have no source, so they are kept whatever the budget.
    if (m_source.empty())
        return;  // nothing to decode them from again
    for (cairo_surface_t* scaled : m_scaled)
        cairo_surface_destroy(scaled);
    m_scaled.clear();
    if (m_surface)
        cairo_surface_destroy(m_surface);
    // m_decodedAhead is left alone; the next decode takes it.
    m_surface = nullptr;
}

PictureLoader::Decoded Image::decodeSourceLocked(double factor) const {
    // A decode made ahead is used once and reported with the recorded size, so only its pixel size
    // is checked afterwards.
    if (m_decodedAhead)
        return {std::exchange(m_decodedAhead, nullptr), m_pixelWidth, m_pixelHeight};
    if (m_fileGone)
        return {};
    const PictureLoader::Decoded decoded =
        decodeSource(m_source.file, m_source.bytes.get(), m_source.kind, factor);
    if (decoded.surface)
        return decoded;
    // A source is marked as awaiting its file only when it is a file source, a callback is set and
    // the file no longer exists.
    if (!m_source.bytes && m_whenFileGone && !Paths::exists(m_source.file)) {
        m_fileGone = true;  // its owner may write it again
        m_whenFileGone();
    } else {
        m_source = {};  // gone or damaged since its size was read: not tried again
    }
    return decoded;
}

// Counts the main and scaled surfaces at four bytes a pixel, but not a decode made ahead.
std::size_t Image::decodedBytesLocked() const {
    std::size_t bytes = bytesOf(m_surface);
    for (cairo_surface_t* scaled : m_scaled)
        bytes += bytesOf(scaled);
    return bytes;
}

cairo_surface_t* Image::surface() const {
    std::size_t held = 0;
    cairo_surface_t* surface = nullptr;
    {
        std::lock_guard lock(m_mutex);
        // Returns at once when the picture is already decoded or has no source; nothing is
        // reported to the budget then.
        if (m_surface || m_source.empty())
            return m_surface;
        const PictureLoader::Decoded decoded = decodeSourceLocked(1);
        surface = decoded.surface;
        // decoded.width and decoded.height are the whole picture's size, not the surface's, so a
        // mismatch with the recorded size means a different picture.
        if (surface && (decoded.width != m_pixelWidth || decoded.height != m_pixelHeight)) {
            cairo_surface_destroy(surface);  // replaced since by another picture
            surface = nullptr;
            m_source = {};
        } else if (surface && (cairo_image_surface_get_width(surface) != m_pixelWidth ||
                               cairo_image_surface_get_height(surface) != m_pixelHeight)) {
            // Decoded smaller where the whole decode would not fit in the decode memory.
            cairo_surface_t* smaller = surface;
            // For example, a 4000x3000 picture decoded at 2000x1500 is resampled up to 4000x3000.
            surface = resample(smaller, m_pixelWidth, m_pixelHeight);
            cairo_surface_destroy(smaller);
        }
        m_surface = surface;
        // Measured under the image's lock and reported after it is released, because the budget's
        // lock must be taken first.
        held = decodedBytesLocked();
    }
    if (surface)
        DecodedPictureBudget::drawn(*this, held);
    return surface;
}

bool Image::isDecoded() const {
    std::lock_guard lock(m_mutex);
    return m_surface != nullptr;
}

std::size_t Image::heldBytes() const {
    std::lock_guard lock(m_mutex);
    // Unlike the count reported to the budget, this includes a decode made ahead.
    return decodedBytesLocked() + bytesOf(m_decodedAhead);
}

cairo_surface_t* Image::scaledSurface(int width, int height) const {
    constexpr std::size_t kKeptSizes = 4;
    cairo_surface_t* scaled = nullptr;
    std::size_t held = 0;
    {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_scaled.begin(), m_scaled.end(), [&](cairo_surface_t* s) {
            return cairo_image_surface_get_width(s) == width &&
                   cairo_image_surface_get_height(s) == height;
        });
        if (found != m_scaled.end()) {
            // Moves the hit to the front, keeping m_scaled ordered from most recently used.
            std::rotate(m_scaled.begin(), found, found + 1);
            scaled = m_scaled.front();
        } else {
            // Pixels not decoded yet are resampled from a larger size kept, or decoded
            // for this size only and let go.
            cairo_surface_t* source = m_surface ? m_surface : keptCoveringLocked(width, height);
            const bool passing = !source && !m_source.empty();
            if (passing) {
                // Decodes at the larger of the two ratios, so neither side falls short: 1000x500
                // asked at 250x100 gives max(0.25, 0.2) = 0.25.
                source = decodeSourceLocked(std::max(double(width) / std::max(1, m_pixelWidth),
                                                     double(height) / std::max(1, m_pixelHeight)))
                             .surface;
            }
            if (!source)
                return nullptr;
            const bool exact = passing && cairo_image_surface_get_width(source) == width &&
                               cairo_image_surface_get_height(source) == height;
            // A decode that is already the right size is kept as it is; otherwise it is resampled
            // and the decode is destroyed. A source taken from m_surface or m_scaled is never
            // destroyed here.
            scaled = exact ? source : resample(source, width, height);
            if (passing && !exact)
                cairo_surface_destroy(source);
            m_scaled.insert(m_scaled.begin(), scaled);
            // With five sizes kept, the last is destroyed, or the one before it when the last is
            // the largest.
            if (m_scaled.size() > kKeptSizes) {
                // The least recently used goes, but not the largest: the others come
                // from it.
                const auto largest = std::max_element(
                    m_scaled.begin(), m_scaled.end(),
                    [](cairo_surface_t* a, cairo_surface_t* b) { return bytesOf(a) < bytesOf(b); });
                auto last = std::prev(m_scaled.end());
                if (last == largest)
                    --last;
                cairo_surface_destroy(*last);
                m_scaled.erase(last);
            }
        }
        // Pixels that cannot be decoded again stay out of the budget, as with surface's early
        // return.
        if (m_source.empty())
            return scaled;  // nothing to decode it from again: not the budget's
        held = decodedBytesLocked();
    }
    DecodedPictureBudget::drawn(*this, held);
    return scaled;
}

cairo_surface_t* Image::keptCoveringLocked(int width, int height) const {
    cairo_surface_t* best = nullptr;
    for (cairo_surface_t* kept : m_scaled) {
        // Picks the smallest, in bytes, of the sizes covering both sides; null when none does.
        if (cairo_image_surface_get_width(kept) >= width &&
            cairo_image_surface_get_height(kept) >= height &&
            (!best || bytesOf(kept) < bytesOf(best)))
            best = kept;
    }
    return best;
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    // Empty names are refused, and failed lookups are not cached, so they are tried again on each
    // call.
    if (name.empty())
        return nullptr;
    auto& cache = namedCache();
    auto cached = cache.find(name);
    if (cached != cache.end())
        return cached->second;

    const NameParts parts = splitName(name);
    std::vector<std::string> extensions;
    if (parts.extension.empty()) {
        // With no known extension, PNG is tried before JPEG; findResource also tries the @2x form
        // of each.
        extensions = {"png", "jpg"};
    } else {
        extensions = {parts.extension};
    }
    std::shared_ptr<Image> image;
    for (const auto& extension : extensions) {
        const std::string path = findResource(parts.base, extension);
        if (path.empty())
            continue;
        // The scale comes from the found file's name, so a @2x fallback is sized at half its
        // pixels in points.
        image = fromFileWhenDrawn(path, scaleOfFile(path));
        if (image)
            break;
    }
    if (!image)
        return nullptr;
    // Cached under the name as asked, extension included, so "icon" and "icon.png" are separate
    // entries.
    image->m_name = name;
    cache.emplace(name, image);
    ImagePrefetch::add(image);
    return image;
}

std::shared_ptr<Image> Image::fromBytes(const Bytes& bytes, double scale) {
    // Decoded at once and whole; such an image has no source and stays out of the budget.
    return decoded(bytes.data(), bytes.size(), scale);
}

std::shared_ptr<Image> Image::fromFile(const std::string& path, double scale) {
    // The whole file is read and decoded now, and the path is not kept.
    std::string contents;
    if (!Paths::readFile(path, contents))
        return nullptr;
    return decoded(reinterpret_cast<const unsigned char*>(contents.data()), contents.size(), scale);
}

std::shared_ptr<Image> Image::whenDrawn(Source source, const unsigned char* data, std::size_t size,
                                        double scale) {
    if (size == 0 || !declaredWithinBudget(data, size))
        return nullptr;
    // The caller's kind is replaced by the one the bytes show.
    source.kind = PictureHeader::kindOf(data, size);
    int width = 0;
    int height = 0;
    if (source.kind == PictureHeader::Kind::Png) {
        if (!pngSize(data, size, width, height))
            return nullptr;
    } else {
        // JPEG and GIF are trial-decoded at 1/8 to learn their size and find damage early; those
        // pixels are then destroyed.
        const PictureLoader::Decoded tried =
            PictureLoader::decodeAt(data, size, source.kind, kTryFactor);
        if (!tried.surface)
            return nullptr;
        cairo_surface_destroy(tried.surface);
        width = tried.width;
        height = tried.height;
    }
    auto image = std::make_shared<Image>(std::string(), width, height, scale);
    image->m_source = std::move(source);
    return image;
}

std::shared_ptr<Image> Image::fromFileWhenDrawn(const std::string& path, double scale) {
    unsigned char head[kPngHeaderEnd] = {};
    const std::size_t read = readHead(path, head);
    // A PNG's size is in its first 24 bytes, so only those are read; other formats are read whole
    // for the trial decode.
    if (startsAsPng(head, read))
        return whenDrawn({path, nullptr}, head, read, scale);
    std::string contents;
    // An empty or unreadable file gives nothing.
    if (read == 0 || !Paths::readFile(path, contents))
        return nullptr;
    return whenDrawn({path, nullptr}, reinterpret_cast<const unsigned char*>(contents.data()),
                     contents.size(), scale);
}

std::shared_ptr<Image> Image::fromBytesWhenDrawn(const Bytes& bytes, double scale) {
    // Copies the bytes into a shared buffer, which the image keeps as its source.
    return fromBytesWhenDrawn(std::make_shared<const Bytes>(bytes), scale);
}

std::shared_ptr<Image> Image::fromBytesWhenDrawn(std::shared_ptr<const Bytes> bytes, double scale) {
    if (!bytes)
        return nullptr;
    // Taken before the move below leaves bytes null.
    const unsigned char* data = bytes->data();
    const std::size_t size = bytes->size();
    return whenDrawn({std::string(), std::move(bytes)}, data, size, scale);
}

void Image::clearNamedCache() {
    namedCache().clear();
}

int Image::pixelWidth() const {
    return m_pixelWidth;
}
int Image::pixelHeight() const {
    return m_pixelHeight;
}

Size Image::size() const {
    // For example, 200 pixels at scale 2 gives 100 points.
    return {pixelWidth() / m_scale, pixelHeight() / m_scale};
}

std::shared_ptr<Image> Image::redrawnScaled(double factor) const {
    cairo_surface_t* pixels = surface();
    if (!pixels)
        return nullptr;
    const Size points = size();
    // The new surface has the picture's size in points, at least 1x1, and its image has scale 1.
    const int width = std::max(1, static_cast<int>(std::lround(points.width)));
    const int height = std::max(1, static_cast<int>(std::lround(points.height)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // 200 pixels at scale 2 with factor 1 gives a cairo scale of 0.5, filling 100 points. Factor
    // 0.5 draws the picture at half that and leaves the rest transparent.
    cairo_scale(cr, factor * points.width / pixelWidth(), factor * points.height / pixelHeight());
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return std::make_shared<Image>(surface, 1, m_name);
}

Bytes Image::pngBytes() const {
    Bytes bytes;
    cairo_surface_t* pixels = surface();
    if (!pixels)
        return bytes;
    // Encodes the full-size surface, decoding it first if needed; each chunk cairo hands over is
    // appended.
    cairo_surface_write_to_png_stream(
        pixels,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<Bytes*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

Bytes Image::jpegBytes(double quality) const {
    cairo_surface_t* pixels = surface();
    if (!pixels)
        return {};
    GdkPixbuf* pixbuf = opaquePixbufFromSurface(pixels);
    if (!pixbuf)
        return {};
    // Quality 0.85 gives "85", and 0 is raised to "1".
    const int percent = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    const std::string qualityText = std::to_string(std::max(percent, 1));
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    Bytes bytes;
    if (gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", &error, "quality",
                                  qualityText.c_str(), nullptr)) {
        bytes.assign(buffer, buffer + size);
    }
    // The error is only freed; a failed save returns empty bytes.
    if (error)
        g_error_free(error);
    g_free(buffer);
    g_object_unref(pixbuf);
    return bytes;
}
