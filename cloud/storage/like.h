// LIKE patterns that match a typed text literally anywhere inside a column.
#pragma once

#include <string>

namespace vesk::cloud::storage {

// Escapes % _ and \ so the text matches itself inside `lower(col) LIKE lower(?) ESCAPE '\'`.
inline std::string contains_pattern(const std::string &text) {
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + "%";
}

} // namespace vesk::cloud::storage
