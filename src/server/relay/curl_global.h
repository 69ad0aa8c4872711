// libcurl's process-wide set-up, done once before the first handle is made on any thread.
#pragma once

namespace vesk::relay {

void ensure_curl_initialised();

} // namespace vesk::relay
