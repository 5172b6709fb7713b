/*
 * Turns a cairo image, or a buffer of grey bytes, into a ZXing image view and asks ZXing for a QR
 * code, returning the code's text. Each entry point checks its input first and gives nullopt when
 * the input is unusable. Both then share read, which limits the search to upright QR codes.
 */
#include "platform/device/QrDecoder.h"

// Texts of results as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <cairo.h>

namespace QrDecoder {

namespace {

std::optional<std::string> read(const ZXing::ImageView& view) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // Only upright codes are searched, so ZXing does not retry the picture in other orientations.
    hints.setTryRotate(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return result.text();
}

}  // namespace

std::optional<std::string> decode(const Image& image) {
    cairo_surface_t* surface = image.surface();
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    // Flushing makes any pending drawing land in the pixel memory before ZXing reads it.
    cairo_surface_flush(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // Only these two 32-bit layouts match the BGRX view built below; any other cairo format gives
    // nullopt.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return std::nullopt;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (!data || width <= 0 || height <= 0)
        return std::nullopt;
    // Cairo keeps a pixel as one native-endian 32-bit word: B, G, R, A in memory here.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    // The surface's own stride is passed because cairo may pad each row beyond width times four
    // bytes.
    return read(ZXing::ImageView(data, width, height, ZXing::ImageFormat::BGRX,
                                 cairo_image_surface_get_stride(surface)));
}

std::optional<std::string> decodeGrey(const std::uint8_t* pixels, int width, int height,
                                      int rowStride) {
    // A grey pixel takes one byte, so a stride shorter than the width could not hold a row.
    if (!pixels || width <= 0 || height <= 0 || rowStride < width)
        return std::nullopt;
    return read(ZXing::ImageView(pixels, width, height, ZXing::ImageFormat::Lum, rowStride));
}

}  // namespace QrDecoder
