// gzip for answers: a shop's line to the cloud carries a few megabits, and JSON lists shrink to a
// fraction of their size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::cloud::http {

// Answers smaller than this go out as they are: a compressed header and trailer would eat most of
// the saving, and small calls stay cheap for the cloud.
inline constexpr std::size_t kCompressFrom = 4 * 1024;

// Whether an Accept-Encoding value allows gzip: "gzip" (or "x-gzip"), or "*" when gzip is not
// named, with a q-value above zero.
bool accepts_gzip(std::string_view accept_encoding);

// The gzip stream of `data`, or nothing when zlib fails (out of memory).
std::optional<std::string> gzip(std::string_view data);

} // namespace vesk::cloud::http
