// clang-format off
// Draws what the camera stand-in shows the hosts into resources/camera/: a picture of a
// QR code holding a web address, and a folder of frames in which a code comes into view.
// From the repository root:
//   g++ -std=c++20 -O2 tools/make-qr-frames/make_qr_frames.cpp -o /tmp/make_qr_frames $(pkg-config --cflags --libs cairo zxing) && /tmp/make_qr_frames resources/camera
// clang-format on
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A grey desk, and on it a white card with the code, `side` pixels wide, its centre
// `shift` pixels right of the frame's centre.
bool writeFrame(const std::string& path, const std::string& text, int side, int shift) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.6);
    cairo_paint(cr);
    if (!text.empty()) {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setMargin(0).setEncoding(ZXing::CharacterSet::UTF8);
        const ZXing::BitMatrix modules = writer.encode(text, 0, 0);
        const int module = std::max(1, side / modules.width());
        const int size = module * modules.width();
        const int left = (kWidth - size) / 2 + shift;
        const int top = (kHeight - size) / 2;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, left - 4 * module, top - 4 * module, size + 8 * module,
                        size + 8 * module);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int y = 0; y < modules.height(); ++y)
            for (int x = 0; x < modules.width(); ++x)
                if (modules.get(x, y))
                    cairo_rectangle(cr, left + x * module, top + y * module, module, module);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "resources/camera";
    std::filesystem::create_directories(dir + "/frames");
    const std::string invitation = "Zantor电竞 战队邀请:扫码加入「闪电战队」";
    bool ok = writeFrame(dir + "/qr-code.png", "https://www.zantor.com/app", 240, 0);
    ok &= writeFrame(dir + "/frames/01.png", "", 0, 0);
    ok &= writeFrame(dir + "/frames/02.png", "", 0, 0);
    ok &= writeFrame(dir + "/frames/03.png", invitation, 240, 120);
    ok &= writeFrame(dir + "/frames/04.png", invitation, 240, 0);
    return ok ? 0 : 1;
}
