// The platform's settings as the service uses them: stored values over the defaults.
#pragma once

#include <map>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::api::platform {

// Every setting, stored or default; secrets as stored (sealed).
std::map<std::string, std::string> platform_settings(storage::Connection &c);

} // namespace vesk::cloud::api::platform
