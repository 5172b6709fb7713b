/*
 * Encodes test pictures at run time with libjpeg and giflib into in-memory byte strings. jpeg()
 * sets up a compressor that writes to a memory buffer and picks the sampling and scan script from
 * the layout. It then feeds rows of band() samples one scanline at a time and copies the buffer
 * into the returned string. stripedGif() streams giflib's output through a write callback that
 * appends to a local string.
 */
#include "tests/support/EncodedPictures.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
// clang-format on
#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace encoded_pictures {

namespace {

// A sample of soft bands: each component its own slope.
JSAMPLE band(int x, int y, int component) {
    // Each component rises with x by (component+1)/16 and with y by (4-component)/24, so the
    // channels differ: at x=32, y=24, component 0 gives 2+4=6, component 1 gives 4+3=7 and
    // component 2 gives 6+2=8; % 256 keeps the sum in a sample's range.
    return static_cast<JSAMPLE>((x * (component + 1) / 16 + y * (4 - component) / 24) % 256);
}

// Gives the first component h by v sampling and every other one 1 by 1, so (1,1) leaves nothing
// subsampled; it must run after jpeg_set_defaults, which writes these factors.
void sampling(jpeg_compress_struct& cinfo, int h, int v) {
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = i == 0 ? h : 1;
        cinfo.comp_info[i].v_samp_factor = i == 0 ? v : 1;
    }
}

// Sequential scans of one component each, whole spectrum.
void scanPerComponent(jpeg_compress_struct& cinfo, std::vector<jpeg_scan_info>& scans) {
    for (int i = 0; i < cinfo.num_components; ++i) {
        // Value-initialised, so Ah and Al are zero and each scan carries its one component's 64
        // coefficients at full precision.
        jpeg_scan_info scan{};
        scan.comps_in_scan = 1;
        scan.component_index[0] = i;
        scan.Ss = 0;
        scan.Se = 63;
        scans.push_back(scan);
    }
    // cinfo keeps only a pointer into scans, so the vector must live until compression finishes;
    // jpeg() holds it until it returns.
    cinfo.scan_info = scans.data();
    cinfo.num_scans = static_cast<int>(scans.size());
}

}  // namespace

std::string jpeg(int width, int height, JpegLayout layout) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    // CMYK takes four input samples per pixel; every other layout feeds RGB.
    const bool cmyk = layout == JpegLayout::ProgressiveCmyk;
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = cmyk ? 4 : 3;
    cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so they come after it and before the layout changes
    // below, which they would otherwise overwrite.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    std::vector<jpeg_scan_info> scans;
    switch (layout) {
        // Baseline keeps the defaults' sampling and single interleaved scan.
        case JpegLayout::Baseline:
            break;
        case JpegLayout::Progressive:
            jpeg_simple_progression(&cinfo);
            break;
        case JpegLayout::Progressive444:
        case JpegLayout::ProgressiveCmyk:
            sampling(cinfo, 1, 1);
            jpeg_simple_progression(&cinfo);
            break;
        case JpegLayout::ScanPerComponent:
            sampling(cinfo, 1, 1);
            scanPerComponent(cinfo, scans);
            break;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // One scanline of interleaved samples, with each pixel's components in order.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < cinfo.input_components; ++c)
                row[static_cast<std::size_t>(x * cinfo.input_components + c)] = band(x, y, c);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated out and set size by the time compression finished; the bytes are
    // copied and the buffer freed.
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

std::string stripedGif(int width, int height, int stripe) {
    std::string bytes;
    // giflib hands each chunk of output to this callback with the UserData given to EGifOpen, here
    // the local string; returning length reports every byte as written.
    const auto write = [](GifFileType* gif, const GifByteType* data, int length) {
        static_cast<std::string*>(gif->UserData)
            ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, write, &error);
    // If the encoder cannot be opened, the result is an empty string.
    if (!gif)
        return {};
    // Index 0 is black and index 1 is white, so a pixel's value picks its colour.
    GifColorType colours[] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 1, 0, map);
    // One frame at the origin, as large as the screen, not interlaced and without a local colour
    // table.
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        // Rows switch colour every stripe rows: with stripe 3, rows 0 to 2 are 0 (black) and rows
        // 3 to 5 are 1 (white).
        std::fill(line.begin(), line.end(), static_cast<GifPixelType>((y / stripe) % 2));
        EGifPutLine(gif, line.data(), width);
    }
    // Closing finishes the stream and frees gif; the map is freed after it.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

}  // namespace encoded_pictures
