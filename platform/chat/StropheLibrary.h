#pragma once

// Types and constants only: the functions are bound at run time.
#include <strophe.h>

#include <string>

// libstrophe loaded with dlopen when the chat first connects, not at launch. The
// process's copy is loaded (and initialised) once; a library that cannot be loaded
// leaves every function null and loaded() false.
class StropheLibrary {
public:
    static constexpr const char* kFileName = "libstrophe.so.0";

    // The library the chat uses: the one put in place by useInstead(), or the
    // process's, loaded now if it is not yet.
    static const StropheLibrary& shared();
    // Puts a library in place of the process's (tests); null restores it.
    static void useInstead(const StropheLibrary* library);

    explicit StropheLibrary(const char* fileName);
    StropheLibrary(const StropheLibrary&) = delete;
    StropheLibrary& operator=(const StropheLibrary&) = delete;

    bool loaded() const { return m_loaded; }
    // Why the library is not loaded.
    const std::string& error() const { return m_error; }

    decltype(&::xmpp_initialize) initialize = nullptr;
    decltype(&::xmpp_ctx_new) ctx_new = nullptr;
    decltype(&::xmpp_ctx_free) ctx_free = nullptr;
    decltype(&::xmpp_free) free = nullptr;
    decltype(&::xmpp_run_once) run_once = nullptr;
    decltype(&::xmpp_conn_new) conn_new = nullptr;
    decltype(&::xmpp_conn_release) conn_release = nullptr;
    decltype(&::xmpp_conn_set_flags) conn_set_flags = nullptr;
    decltype(&::xmpp_conn_set_jid) conn_set_jid = nullptr;
    decltype(&::xmpp_conn_set_pass) conn_set_pass = nullptr;
    decltype(&::xmpp_conn_set_sockopt_callback) conn_set_sockopt_callback = nullptr;
    decltype(&::xmpp_conn_is_connected) conn_is_connected = nullptr;
    decltype(&::xmpp_conn_is_disconnected) conn_is_disconnected = nullptr;
    decltype(&::xmpp_conn_is_secured) conn_is_secured = nullptr;
    decltype(&::xmpp_conn_send_queue_len) conn_send_queue_len = nullptr;
    decltype(&::xmpp_connect_client) connect_client = nullptr;
    decltype(&::xmpp_disconnect) disconnect = nullptr;
    decltype(&::xmpp_handler_add) handler_add = nullptr;
    decltype(&::xmpp_send_raw) send_raw = nullptr;
    decltype(&::xmpp_sockopt_cb_keepalive) sockopt_cb_keepalive = nullptr;
    decltype(&::xmpp_base64_encode) base64_encode = nullptr;
    decltype(&::xmpp_base64_decode_bin) base64_decode_bin = nullptr;
    decltype(&::xmpp_stanza_clone) stanza_clone = nullptr;
    decltype(&::xmpp_stanza_release) stanza_release = nullptr;
    decltype(&::xmpp_stanza_get_context) stanza_get_context = nullptr;
    decltype(&::xmpp_stanza_get_name) stanza_get_name = nullptr;
    decltype(&::xmpp_stanza_get_attribute) stanza_get_attribute = nullptr;
    decltype(&::xmpp_stanza_get_children) stanza_get_children = nullptr;
    decltype(&::xmpp_stanza_get_next) stanza_get_next = nullptr;
    decltype(&::xmpp_stanza_get_child_by_name) stanza_get_child_by_name = nullptr;
    decltype(&::xmpp_stanza_get_child_by_name_and_ns) stanza_get_child_by_name_and_ns = nullptr;
    decltype(&::xmpp_stanza_get_text) stanza_get_text = nullptr;
    decltype(&::xmpp_stanza_get_text_ptr) stanza_get_text_ptr = nullptr;
    decltype(&::xmpp_stanza_new_from_string) stanza_new_from_string = nullptr;

private:
    bool m_loaded = false;
    std::string m_error;
};
