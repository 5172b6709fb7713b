#pragma once

// Types and constants only: the functions are bound at run time.
#include <curl/curl.h>

#include <string>
#include <type_traits>

// libcurl loaded with dlopen instead of linked, so that a launch does not wait for
// it and its two dozen libraries before main(). The process's copy is loaded once,
// on a thread of its own when startLoading() came first; the first caller waits for
// it. A library that cannot be loaded leaves every function null and loaded() false.
class CurlLibrary {
public:
    static constexpr const char* kFileName = "libcurl.so.4";

    // The library transfers use: the one put in place by useInstead(), or process().
    static const CurlLibrary& shared();
    // The process's libcurl: waits for a load in progress, or loads it now.
    static const CurlLibrary& process();
    // Starts loading the process's libcurl on a thread of its own; returns at once.
    static void startLoading();
    // Puts a library in place of the process's (tests); null restores it.
    static void useInstead(const CurlLibrary* library);

    // Loads the named library and binds its functions; a library made this way is
    // never unloaded (handles made with it may outlive it).
    explicit CurlLibrary(const char* fileName);
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    bool loaded() const { return m_loaded; }
    // Why the library is not loaded.
    const std::string& error() const { return m_error; }

    // The one argument of curl_easy_setopt, passed as its option's kind wants it: a
    // long, a curl_off_t, a data pointer or a function pointer. A value of another
    // kind than the option's is refused with CURLE_BAD_FUNCTION_ARGUMENT.
    template <typename T>
    CURLcode easy_setopt(CURL* handle, CURLoption option, T value) const {
        static_assert(std::is_same_v<T, long> || std::is_same_v<T, curl_off_t> ||
                          std::is_pointer_v<T> || std::is_null_pointer_v<T>,
                      "curl options take a long, a curl_off_t or a pointer");
        if (!m_easySetopt)
            return CURLE_FAILED_INIT;
        if (!acceptsOption(option, kindOf<T>()))
            return CURLE_BAD_FUNCTION_ARGUMENT;
        return m_easySetopt(handle, option, value);
    }

    // Where curl_easy_getinfo writes: a long, a double, a curl_off_t, a text or a pointer.
    template <typename T>
    CURLcode easy_getinfo(CURL* handle, CURLINFO info, T* out) const {
        if (!m_easyGetinfo)
            return CURLE_FAILED_INIT;
        if (!acceptsInfo(info, infoKindOf<T>()))
            return CURLE_BAD_FUNCTION_ARGUMENT;
        return m_easyGetinfo(handle, info, out);
    }

    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_name) mime_name = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_filename) mime_filename = nullptr;
    decltype(&::curl_mime_type) mime_type = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;

private:
    enum class Kind { Long, OffT, Data, Function, Null };
    enum class InfoKind { Long, Double, OffT, Text, Pointer, Socket, Other };

    template <typename T>
    static constexpr Kind kindOf() {
        if constexpr (std::is_null_pointer_v<T>)
            return Kind::Null;
        else if constexpr (std::is_pointer_v<T>)
            return std::is_function_v<std::remove_pointer_t<T>> ? Kind::Function : Kind::Data;
        else if constexpr (std::is_same_v<T, long>)
            return Kind::Long;
        else
            return Kind::OffT;
    }

    template <typename T>
    static constexpr InfoKind infoKindOf() {
        if constexpr (std::is_same_v<T, long>)
            return InfoKind::Long;
        else if constexpr (std::is_same_v<T, curl_off_t>)
            return InfoKind::OffT;
        else if constexpr (std::is_same_v<T, double>)
            return InfoKind::Double;
        else if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, const char*>)
            return InfoKind::Text;
        else if constexpr (std::is_same_v<T, curl_socket_t>)
            return InfoKind::Socket;
        else if constexpr (std::is_pointer_v<T>)
            return InfoKind::Pointer;
        else
            return InfoKind::Other;
    }

    static bool acceptsOption(CURLoption option, Kind kind);
    static bool acceptsInfo(CURLINFO info, InfoKind kind);

    bool m_loaded = false;
    std::string m_error;
    decltype(&::curl_easy_setopt) m_easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) m_easyGetinfo = nullptr;
};
