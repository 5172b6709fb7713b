#pragma once

#include <curl/curl.h>

// libcurl's process-wide set-up, done once before the first handle is made.
namespace CurlGlobal {

void initialise();

}  // namespace CurlGlobal
