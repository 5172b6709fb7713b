/*
 * Loads libstrophe at run time into a table of function pointers and hands out one shared table.
 * shared() returns the table put in place by useInstead() when there is one; otherwise it builds
 * the process's table from kFileName on first use and initialises it once if every function bound.
 * The constructor binds each name in the X-macro list under its "xmpp_" name, and if any bind
 * fails it keeps the loader's error and nulls every pointer, so a table is either complete or
 * empty.
 */
#include "platform/chat/StropheLibrary.h"

#include <atomic>

#include "platform/foundation/DynamicLibrary.h"

namespace {

// The functions of the table, bound as "xmpp_" and their name.
// clang-format off
#define ZANTOR_STROPHE_FUNCTIONS(X)                                                   \
    X(initialize) X(ctx_new) X(ctx_free) X(free) X(run_once)                          \
    X(conn_new) X(conn_release) X(conn_set_flags) X(conn_set_jid) X(conn_set_pass)    \
    X(conn_set_sockopt_callback) X(conn_is_connected) X(conn_is_disconnected)         \
    X(conn_is_secured) X(conn_send_queue_len) X(connect_client) X(disconnect)         \
    X(handler_add) X(send_raw) X(sockopt_cb_keepalive)                                \
    X(base64_encode) X(base64_decode_bin)                                             \
    X(stanza_clone) X(stanza_release) X(stanza_get_context) X(stanza_get_name)        \
    X(stanza_get_attribute) X(stanza_get_children) X(stanza_get_next)                 \
    X(stanza_get_child_by_name) X(stanza_get_child_by_name_and_ns)                    \
    X(stanza_get_text) X(stanza_get_text_ptr) X(stanza_new_from_string)
// clang-format on

std::atomic<const StropheLibrary*> g_instead{nullptr};

}  // namespace

const StropheLibrary& StropheLibrary::shared() {
    // Acquire pairs with the release store in useInstead(), so a table put in place on another
    // thread is seen fully built.
    if (const StropheLibrary* instead = g_instead.load(std::memory_order_acquire))
        return *instead;
    // A function-local static initialiser runs once even when threads race; the table is not
    // freed, so the returned reference stays valid until exit.
    static const StropheLibrary* library = [] {
        const auto* made = new StropheLibrary(kFileName);
        // initialize is called only on a complete table; on a failed load every pointer is null.
        if (made->loaded())
            made->initialize();
        return made;
    }();
    return *library;
}

// Takes no ownership: the caller keeps the library alive while it is in place.
void StropheLibrary::useInstead(const StropheLibrary* library) {
    g_instead.store(library, std::memory_order_release);
}

StropheLibrary::StropheLibrary(const char* fileName) {
    DynamicLibrary library(fileName);
    bool all = true;
// Each X expands to one bind into the member of the same name; binding goes on past a failure, and
// all stays true only if every bind succeeded.
#define ZANTOR_BIND_STROPHE(name) all &= library.bind("xmpp_" #name, name);
    ZANTOR_STROPHE_FUNCTIONS(ZANTOR_BIND_STROPHE)
#undef ZANTOR_BIND_STROPHE
    if (!all) {
        // Taken from the DynamicLibrary before it goes out of scope at the end of the constructor.
        m_error = library.error();
        // Half a table is no library: every function null, as when none was found.
#define ZANTOR_UNBIND_STROPHE(name) name = nullptr;
        ZANTOR_STROPHE_FUNCTIONS(ZANTOR_UNBIND_STROPHE)
#undef ZANTOR_UNBIND_STROPHE
        return;
    }
    m_loaded = true;
}
