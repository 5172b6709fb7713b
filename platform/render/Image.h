#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Geometry.h"
#include "platform/render/PictureHeader.h"
#include "platform/render/PictureLoader.h"

typedef struct _cairo_surface cairo_surface_t;

// An image. Its size is in points: pixels divided by its scale (2 for a name ending
// "@2x" or a file named so). One read from a file, or made from bytes to be decoded
// when drawn, is decoded only when it is first drawn, and then only at about the
// size drawn (JPEG decodes smaller directly); those decoded pixels are held within
// one budget for all pictures (DecodedPictureBudget).
class Image {
public:
    // A bundle image by name: "chat@2x", "back", "error.png" (resources/images/),
    // decoded when first drawn.
    static std::shared_ptr<Image> named(const std::string& name);
    // Decodes PNG, JPEG or GIF bytes; nullptr when they are none of these, are
    // damaged or declare more pixels than the budget (PictureHeader).
    static std::shared_ptr<Image> fromBytes(const Bytes& bytes, double scale = 1);
    static std::shared_ptr<Image> fromFile(const std::string& path, double scale = 1);
    // A file's size is read now and its pixels when first drawn, at the size drawn:
    // an image only ever drawn smaller never takes its whole pixels. JPEG and GIF
    // are tried now at a small size (their turn and damage show only on decoding).
    // nullptr when the file is not one of these, is damaged or beyond the budget.
    static std::shared_ptr<Image> fromFileWhenDrawn(const std::string& path, double scale = 1);
    // The same for bytes, which the image keeps (see decodeFromFile).
    static std::shared_ptr<Image> fromBytesWhenDrawn(const Bytes& bytes, double scale = 1);
    // The same without a copy: the image shares the bytes with their owner.
    static std::shared_ptr<Image> fromBytesWhenDrawn(std::shared_ptr<const Bytes> bytes,
                                                     double scale = 1);
    static void clearNamedCache();

    ~Image();
    Size size() const;
    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return m_scale; }
    const std::string& name() const { return m_name; }
    // The whole pixels, decoded now if they were not; null when the file went bad.
    cairo_surface_t* surface() const;
    // Whether the whole pixels are held (a picture read when drawn may hold only the
    // sizes it was drawn at).
    bool isDecoded() const;
    Bytes pngBytes() const;
    Bytes jpegBytes(double quality = 0.9) const;
    // The pixels resampled to this size. The last few sizes asked for are kept, so
    // an image painted at the same sizes frame after frame is resampled once, and the
    // largest of them with them: a smaller size is resampled from it, not decoded
    // again (an owner drawing a picture at many sizes asks for its largest first, and
    // the picture decodes once). Null when the pixels cannot be read.
    cairo_surface_t* scaledSurface(int pixelWidth, int pixelHeight) const;
    // The bytes of the sizes held, 4 a pixel.
    std::size_t heldBytes() const;
    // Decodes the whole pixels of a picture read when drawn ahead of its first draw
    // (on another thread), held until a draw takes them.
    void decodeAhead() const;
    // Lets go of pixels decoded ahead that no draw took.
    void dropDecodedAhead() const;
    // The bytes an image made by fromBytesWhenDrawn decodes from were written to this
    // file: they are read from there from now on, and let go of. Also names the file
    // again after it was gone (see setWhenFileGone).
    void decodeFromFile(const std::string& path) const;
    // The picture's file bytes it keeps in memory to decode from; none once it reads
    // them from a file.
    std::size_t keptBytes() const;
    // Called, on the thread drawing, when the file the pixels are read from is found
    // gone: the picture draws nothing until decodeFromFile names a file again (its
    // owner writes it anew). Without it the picture draws nothing for good.
    void setWhenFileGone(std::function<void()> fetchAgain) const;
    // Whether the picture draws nothing until decodeFromFile names its file again.
    bool awaitsItsFile() const;
    // Lets go of the pixels decoded when drawn (the budget's call); they decode again
    // when next drawn.
    void letGoOfDecoded() const;
    // A copy one pixel a point at this image's size in points, the picture drawn
    // factor times as large from the top left corner (the rest clear).
    std::shared_ptr<Image> redrawnScaled(double factor) const;

    // Caps in points that keep their size when the image is drawn to fill a rect
    // (nine-sliced): only the part between them stretches. None by default.
    const EdgeInsets& capInsets() const { return m_capInsets; }
    // A copy stretching only one point past a left cap and a top cap; the right and
    // bottom caps are the rest.
    std::shared_ptr<Image> stretchableImage(double leftCapWidth, double topCapHeight) const;

    Image(cairo_surface_t* surface, double scale, std::string name);
    // A PNG file of this many pixels, read when first drawn.
    Image(std::string file, int pixelWidth, int pixelHeight, double scale);

private:
    // Where pixels not held are decoded from: a file or the picture's bytes.
    struct Source {
        std::string file;
        std::shared_ptr<const Bytes> bytes;
        PictureHeader::Kind kind = PictureHeader::Kind::Png;
        bool empty() const { return file.empty() && !bytes; }
    };
    static std::shared_ptr<Image> whenDrawn(Source source, const unsigned char* data,
                                            std::size_t size, double scale);
    // About `factor` times the whole pixels (at most 1; JPEG and GIF only).
    PictureLoader::Decoded decodeSourceLocked(double factor) const;
    // What the budget counts: the pixels decoded when drawn.
    std::size_t decodedBytesLocked() const;
    // The smallest size kept at least this large both ways; null without.
    cairo_surface_t* keptCoveringLocked(int width, int height) const;

    // Decoding and the kept sizes: the camera's pictures are read off the main thread.
    mutable std::mutex m_mutex;
    mutable cairo_surface_t* m_surface = nullptr;
    mutable cairo_surface_t* m_decodedAhead = nullptr;  // the whole pixels, for the first draw
    mutable Source m_source;  // where pixels not decoded yet are read from
    mutable std::function<void()> m_whenFileGone;
    mutable bool m_fileGone = false;  // until decodeFromFile names the file again
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    // Most recently used first.
    mutable std::vector<cairo_surface_t*> m_scaled;
    double m_scale = 1;
    std::string m_name;
    EdgeInsets m_capInsets;
};
using ImagePtr = std::shared_ptr<Image>;
