/*
 * Runs libcurl's global set-up once per process; concurrent callers wait until it finishes.
 */
#include "curl_global.h"

#include <curl/curl.h>

#include <mutex>

namespace vesk::relay {

void ensure_curl_initialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace vesk::relay
