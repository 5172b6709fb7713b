#include "platform/render/JpegDecoder.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <cairo.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "platform/render/DecodeMemory.h"
#include "platform/render/PictureHeader.h"

namespace JpegDecoder {

namespace {

// The decoder's tables and state beside its row buffers. It saves no markers: the
// EXIF orientation is read from the bytes in place (PictureHeader::jpegExif, one
// segment of 64 KB at most), so that metadata the app never reads (XMP, ICC) takes
// none of the decode's memory.
constexpr std::size_t kWorkingAllowance = 1u << 20;
constexpr int kEighths = 8;

struct Errors {
    jpeg_error_mgr manager;  // first: libjpeg hands this back
    std::jmp_buf jump;
    bool cutShort = false;
};

[[noreturn]] void errorExit(j_common_ptr common) {
    std::longjmp(reinterpret_cast<Errors*>(common->err)->jump, 1);
}

// Warnings are not printed; a picture whose data ends early is damaged.
void emitMessage(j_common_ptr common, int level) {
    if (level < 0 && common->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<Errors*>(common->err)->cutShort = true;
}

// One decode's libjpeg state, on the heap so that a long jump leaves it intact.
struct Session {
    jpeg_decompress_struct cinfo{};
    Errors errors{};
    cairo_surface_t* surface = nullptr;
    std::optional<DecodeMemory::Turn> turn;

    Session() {
        cinfo.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = errorExit;
        errors.manager.emit_message = emitMessage;
        jpeg_create_decompress(&cinfo);
    }
    ~Session() {
        jpeg_destroy_decompress(&cinfo);
        if (surface)
            cairo_surface_destroy(surface);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// The EXIF orientation (1 to 8) of the picture's EXIF segment; 1 without.
int orientationOf(const unsigned char* data, std::size_t size) {
    const auto segment = PictureHeader::jpegExif(data, size);
    if (!segment)
        return 1;
    ExifData* exif =
        exif_data_new_from_data(data + segment->offset, static_cast<unsigned>(segment->length));
    if (!exif)
        return 1;
    int value = 1;
    ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION);
    if (entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1)
        value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    exif_data_unref(exif);
    return value >= 1 && value <= 8 ? value : 1;
}

bool turnsAQuarter(int orientation) {
    return orientation >= 5;
}

std::size_t roundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

// The whole-image coefficient buffer libjpeg keeps for a picture of several scans
// (as jdcoefct.c requests it), none for one scan.
std::size_t coefficientBytes(j_decompress_ptr cinfo) {
    if (!jpeg_has_multiple_scans(cinfo))
        return 0;
    std::size_t bytes = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& component = cinfo->comp_info[i];
        bytes += roundUp(component.width_in_blocks, std::size_t(component.h_samp_factor)) *
                 roundUp(component.height_in_blocks, std::size_t(component.v_samp_factor)) *
                 sizeof(JBLOCK);
    }
    return bytes;
}

// The decoder's own memory: its coefficients, rows of every component, the rest.
std::size_t workingBytes(j_decompress_ptr cinfo) {
    return coefficientBytes(cinfo) + kWorkingAllowance +
           std::size_t(cinfo->image_width) * std::size_t(cinfo->num_components) * 32;
}

// The pixels made at the scale set (twice while they are turned).
std::size_t pixelBytes(j_decompress_ptr cinfo, int orientation) {
    jpeg_calc_output_dimensions(cinfo);
    const std::size_t bytes = std::size_t(cinfo->output_width) * cinfo->output_height * 4;
    return orientation == 1 ? bytes : bytes * 2;
}

void setScale(j_decompress_ptr cinfo, int eighths) {
    cinfo->scale_num = static_cast<unsigned>(eighths);
    cinfo->scale_denom = kEighths;
}

int eighthsFor(double factor) {
    return std::clamp(static_cast<int>(std::ceil(factor * kEighths - 1e-9)), 1, kEighths);
}

// Reads the header; false when it is damaged or declares more than the pixel budget.
bool readHeader(Session& session, const unsigned char* data, std::size_t size) {
    jpeg_mem_src(&session.cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&session.cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    return PictureHeader::withinBudget(session.cinfo.image_width, session.cinfo.image_height);
}

bool cmyk(const jpeg_decompress_struct& cinfo) {
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

// CMYK (inverted, as Adobe writes it, when it says so) to opaque BGRA, in place.
void cmykRowToArgb(unsigned char* row, int width, bool inverted) {
    for (int x = 0; x < width; ++x, row += 4) {
        int c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        const std::uint32_t pixel = 0xFF000000u | (std::uint32_t(c * k / 255) << 16) |
                                    (std::uint32_t(m * k / 255) << 8) | std::uint32_t(y * k / 255);
        std::memcpy(row, &pixel, 4);
    }
}

// The surface drawn upright by its EXIF orientation.
cairo_surface_t* turned(cairo_surface_t* source, int orientation) {
    const double w = cairo_image_surface_get_width(source);
    const double h = cairo_image_surface_get_height(source);
    const bool quarter = turnsAQuarter(orientation);
    cairo_surface_t* target = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(quarter ? h : w), static_cast<int>(quarter ? w : h));
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(target);
        return nullptr;
    }
    // Where a pixel of the source lands: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
    struct Turn {
        double xx, yx, xy, yy, x0, y0;
    };
    const Turn turns[] = {
        {1, 0, 0, 1, 0, 0},    // 1: as stored
        {-1, 0, 0, 1, w, 0},   // 2: mirrored
        {-1, 0, 0, -1, w, h},  // 3: a half
        {1, 0, 0, -1, 0, h},   // 4: upside down
        {0, 1, 1, 0, 0, 0},    // 5: transposed
        {0, 1, -1, 0, h, 0},   // 6: a quarter clockwise
        {0, -1, -1, 0, h, w},  // 7: transversed
        {0, -1, 1, 0, 0, w},   // 8: a quarter anticlockwise
    };
    const Turn& t = turns[orientation - 1];
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.xx, t.yx, t.xy, t.yy, t.x0, t.y0);
    cairo_t* cr = cairo_create(target);
    cairo_transform(cr, &matrix);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    return target;
}

// The scale to decode at: the one asked for, or smaller while it would not fit;
// 0 when none fits. Leaves the scale set and `need` what it holds.
int fittingScale(j_decompress_ptr cinfo, double factor, int orientation, std::size_t& need) {
    const std::size_t working = workingBytes(cinfo);
    for (int eighths = eighthsFor(factor); eighths >= 1; --eighths) {
        setScale(cinfo, eighths);
        need = working + pixelBytes(cinfo, orientation);
        if (DecodeMemory::couldFit(need))
            return eighths;
    }
    return 0;
}

}  // namespace

std::size_t memoryNeeded(const unsigned char* data, std::size_t size, double factor) {
    auto session = std::make_unique<Session>();
    if (setjmp(session->errors.jump))
        return 0;
    if (!readHeader(*session, data, size))
        return 0;
    setScale(&session->cinfo, eighthsFor(factor));
    return workingBytes(&session->cinfo) + pixelBytes(&session->cinfo, orientationOf(data, size));
}

PictureLoader::Decoded decode(const unsigned char* data, std::size_t size, double factor) {
    auto session = std::make_unique<Session>();
    Session& s = *session;
    if (setjmp(s.errors.jump))
        return {};  // damaged, or past the memory counted for it
    if (!readHeader(s, data, size))
        return {};
    const int orientation = orientationOf(data, size);
    std::size_t need = 0;
    if (fittingScale(&s.cinfo, factor, orientation, need) == 0)
        return {};
    s.turn = DecodeMemory::take(need);
    if (!s.turn)
        return {};
    s.cinfo.mem->max_memory_to_use = static_cast<long>(workingBytes(&s.cinfo));
    const bool fromCmyk = cmyk(s.cinfo);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    s.cinfo.out_color_space = fromCmyk ? JCS_CMYK : JCS_EXT_BGRA;  // cairo's ARGB32 in memory
#else
    s.cinfo.out_color_space = fromCmyk ? JCS_CMYK : JCS_EXT_ARGB;
#endif
    jpeg_start_decompress(&s.cinfo);
    const int width = static_cast<int>(s.cinfo.output_width);
    const int height = static_cast<int>(s.cinfo.output_height);
    s.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS)
        return {};
    cairo_surface_flush(s.surface);
    unsigned char* pixels = cairo_image_surface_get_data(s.surface);
    const int stride = cairo_image_surface_get_stride(s.surface);
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        unsigned char* row = pixels + std::size_t(s.cinfo.output_scanline) * std::size_t(stride);
        JSAMPROW rows[] = {row};
        if (jpeg_read_scanlines(&s.cinfo, rows, 1) != 1)
            return {};
        if (fromCmyk)
            cmykRowToArgb(row, width, s.cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&s.cinfo);
    if (s.errors.cutShort)
        return {};
    cairo_surface_mark_dirty(s.surface);
    const bool quarter = turnsAQuarter(orientation);
    PictureLoader::Decoded decoded;
    decoded.width = static_cast<int>(quarter ? s.cinfo.image_height : s.cinfo.image_width);
    decoded.height = static_cast<int>(quarter ? s.cinfo.image_width : s.cinfo.image_height);
    decoded.surface =
        orientation == 1 ? std::exchange(s.surface, nullptr) : turned(s.surface, orientation);
    return decoded.surface ? decoded : PictureLoader::Decoded{};
}

}  // namespace JpegDecoder
