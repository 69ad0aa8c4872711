// The bridge script injected into every document of the main frame (source: bridge.js).
#pragma once

#include <string_view>

namespace vesk::host {

std::string_view bridge_script();

} // namespace vesk::host
