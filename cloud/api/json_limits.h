// Bounds on request JSON checked on the raw text, before a parser builds anything from it.
#pragma once

#include <string_view>

namespace vesk::cloud::api::json_limits {

inline constexpr int kMaxDepth = 64;

// True when no array or object in the text is nested deeper than `max_depth`. Brackets inside
// strings do not count. The text need not be valid JSON; the parser judges that afterwards.
bool nesting_within(std::string_view text, int max_depth);

} // namespace vesk::cloud::api::json_limits
