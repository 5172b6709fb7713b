#pragma once

// Types and constants only: the functions are bound at run time.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

// gdk-pixbuf (pictures other than PNG: JPEG, GIF, ...) loaded with dlopen with the
// first such picture, not at launch. A library that cannot be loaded leaves every
// function null and loaded() false: such pictures then decode to nothing.
class GdkPixbufLibrary {
public:
    static constexpr const char* kFileName = "libgdk_pixbuf-2.0.so.0";

    // The process's copy, loaded now if it is not yet.
    static const GdkPixbufLibrary& shared();

    explicit GdkPixbufLibrary(const char* fileName);
    GdkPixbufLibrary(const GdkPixbufLibrary&) = delete;
    GdkPixbufLibrary& operator=(const GdkPixbufLibrary&) = delete;

    bool loaded() const { return m_loaded; }
    const std::string& error() const { return m_error; }

    decltype(&::gdk_pixbuf_new) pixbuf_new = nullptr;
    decltype(&::gdk_pixbuf_new_from_file) pixbuf_new_from_file = nullptr;
    decltype(&::gdk_pixbuf_get_width) pixbuf_get_width = nullptr;
    decltype(&::gdk_pixbuf_get_height) pixbuf_get_height = nullptr;
    decltype(&::gdk_pixbuf_get_n_channels) pixbuf_get_n_channels = nullptr;
    decltype(&::gdk_pixbuf_get_has_alpha) pixbuf_get_has_alpha = nullptr;
    decltype(&::gdk_pixbuf_get_rowstride) pixbuf_get_rowstride = nullptr;
    decltype(&::gdk_pixbuf_get_pixels) pixbuf_get_pixels = nullptr;
    decltype(&::gdk_pixbuf_read_pixels) pixbuf_read_pixels = nullptr;
    decltype(&::gdk_pixbuf_apply_embedded_orientation) pixbuf_apply_embedded_orientation = nullptr;
    decltype(&::gdk_pixbuf_save_to_buffer) pixbuf_save_to_buffer = nullptr;
    decltype(&::gdk_pixbuf_loader_new) pixbuf_loader_new = nullptr;
    decltype(&::gdk_pixbuf_loader_write) pixbuf_loader_write = nullptr;
    decltype(&::gdk_pixbuf_loader_close) pixbuf_loader_close = nullptr;
    decltype(&::gdk_pixbuf_loader_get_pixbuf) pixbuf_loader_get_pixbuf = nullptr;

private:
    bool m_loaded = false;
    std::string m_error;
};
