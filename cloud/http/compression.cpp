#include "http/compression.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace vesk::cloud::http {
namespace {

// Level 6 is zlib's usual balance; JSON lists compress to about a tenth at it.
constexpr int kLevel = Z_DEFAULT_COMPRESSION;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool same_letters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// The q-value of one list element's parameters ("q=0.5"); 1 when absent, 0 when unreadable.
double quality(std::string_view parameters) {
  while (!parameters.empty()) {
    const auto semicolon = parameters.find(';');
    const std::string_view parameter = trimmed(parameters.substr(0, semicolon));
    if (parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
        parameter[1] == '=') {
      const std::string value(parameter.substr(2));
      char *end = nullptr;
      const double q = std::strtod(value.c_str(), &end);
      return end == value.c_str() + value.size() ? q : 0;
    }
    if (semicolon == std::string_view::npos)
      break;
    parameters.remove_prefix(semicolon + 1);
  }
  return 1;
}

} // namespace

bool accepts_gzip(std::string_view accept_encoding) {
  std::optional<double> named, any;
  while (!accept_encoding.empty()) {
    const auto comma = accept_encoding.find(',');
    const std::string_view element = accept_encoding.substr(0, comma);
    const auto semicolon = element.find(';');
    const std::string_view coding = trimmed(element.substr(0, semicolon));
    const double q =
        semicolon == std::string_view::npos ? 1 : quality(element.substr(semicolon + 1));
    if (same_letters(coding, "gzip") || same_letters(coding, "x-gzip"))
      named = std::max(named.value_or(0), q);
    else if (coding == "*")
      any = std::max(any.value_or(0), q);
    if (comma == std::string_view::npos)
      break;
    accept_encoding.remove_prefix(comma + 1);
  }
  return named ? *named > 0 : any.value_or(0) > 0;
}

std::optional<std::string> gzip(std::string_view data) {
  // zlib counts bytes in 32 bits; no answer comes near that, and one that did goes out plain.
  if (data.size() > UINT_MAX / 2)
    return std::nullopt;
  z_stream stream{};
  // Window bits 15 + 16: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::nullopt;
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // The output holds deflateBound's worst case, so one call with Z_FINISH completes the stream.
  const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (!finished)
    return std::nullopt;
  return out;
}

} // namespace vesk::cloud::http
