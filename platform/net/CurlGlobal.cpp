/*
 * Runs libcurl's global set-up once per process, through a function-local static.
 */
#include "platform/net/CurlGlobal.h"

namespace CurlGlobal {

void initialise() {
    [[maybe_unused]] static const CURLcode done = curl_global_init(CURL_GLOBAL_ALL);
}

}  // namespace CurlGlobal
