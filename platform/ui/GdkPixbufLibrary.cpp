#include "platform/ui/GdkPixbufLibrary.h"

#include "platform/foundation/DynamicLibrary.h"

// The functions of the table, bound as "gdk_" and their name.
// clang-format off
#define ZANTOR_PIXBUF_FUNCTIONS(X)                                                    \
    X(pixbuf_new) X(pixbuf_new_from_file) X(pixbuf_get_width) X(pixbuf_get_height)    \
    X(pixbuf_get_n_channels) X(pixbuf_get_has_alpha) X(pixbuf_get_rowstride)          \
    X(pixbuf_get_pixels) X(pixbuf_read_pixels) X(pixbuf_apply_embedded_orientation)   \
    X(pixbuf_save_to_buffer) X(pixbuf_loader_new) X(pixbuf_loader_write)              \
    X(pixbuf_loader_close) X(pixbuf_loader_get_pixbuf)
// clang-format on

const GdkPixbufLibrary& GdkPixbufLibrary::shared() {
    static const auto* library = new GdkPixbufLibrary(kFileName);
    return *library;
}

GdkPixbufLibrary::GdkPixbufLibrary(const char* fileName) {
    DynamicLibrary library(fileName);
    bool all = true;
#define ZANTOR_BIND_PIXBUF(name) all &= library.bind("gdk_" #name, name);
    ZANTOR_PIXBUF_FUNCTIONS(ZANTOR_BIND_PIXBUF)
#undef ZANTOR_BIND_PIXBUF
    if (!all) {
        m_error = library.error();
        // Half a table is no library: every function null, as when none was found.
#define ZANTOR_UNBIND_PIXBUF(name) name = nullptr;
        ZANTOR_PIXBUF_FUNCTIONS(ZANTOR_UNBIND_PIXBUF)
#undef ZANTOR_UNBIND_PIXBUF
        return;
    }
    m_loaded = true;
}
