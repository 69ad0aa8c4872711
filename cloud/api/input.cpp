/*
 * Reads values from request bodies and query strings whose types may vary, such as a number sent
 * as text. Strings are trimmed first, and a missing key or unsuitable type gives an empty, false
 * or absent result for the caller to judge.
 */
#include "api/input.h"

#include <cmath>
#include <cstdlib>

namespace vesk::cloud::api::input {

namespace {

std::string trim(const std::string &s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks has no first character to cut from, so it must return before the
  // substring is taken.
  if (b == std::string::npos)
    return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

} // namespace

// Null and blank strings count as not given, but 0, false and empty lists count as given.
bool given(const json &body, const std::string &key) {
  if (!body.is_object() || !body.contains(key))
    return false;
  const json &v = body[key];
  if (v.is_null())
    return false;
  if (v.is_string())
    return !trim(v.get<std::string>()).empty();
  return true;
}

std::string text(const json &body, const std::string &key) {
  if (!body.is_object() || !body.contains(key))
    return {};
  const json &v = body[key];
  if (v.is_string())
    return trim(v.get<std::string>());
  // A whole number is accepted as text, so a phone sent as 5550100 without quotes reads as
  // "5550100".
  if (v.is_number_integer())
    return std::to_string(v.get<int64_t>());
  if (v.is_number())
    return v.dump();
  return {};
}

std::optional<double> number(const std::string &raw) {
  std::string s = trim(raw);
  if (s.empty())
    return std::nullopt;
  char *end = nullptr;
  double value = std::strtod(s.c_str(), &end);
  // The end check refuses "12abc", which strtod would read as 12; the finite check refuses "inf"
  // and "nan", which it also accepts.
  if (end != s.c_str() + s.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<double> number(const json &body, const std::string &key) {
  if (!body.is_object() || !body.contains(key))
    return std::nullopt;
  const json &v = body[key];
  if (v.is_number()) {
    double value = v.get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
  }
  if (v.is_string())
    return number(v.get<std::string>());
  return std::nullopt;
}

bool flag(const json &body, const std::string &key) {
  if (!body.is_object() || !body.contains(key))
    return false;
  const json &v = body[key];
  if (v.is_boolean())
    return v.get<bool>();
  if (v.is_number())
    return v.get<double>() != 0;
  if (v.is_string()) {
    std::string s = trim(v.get<std::string>());
    return s == "1" || s == "true" || s == "on" || s == "yes";
  }
  return false;
}

// Keeps "not given" apart from "given but unusable": present stays as built in the first case, and
// in the second it is true with valid false.
Reference reference(const json &body, const std::string &key) {
  Reference ref;
  if (!given(body, key))
    return ref;
  ref.present = true;
  const json &v = body[key];
  std::string s =
      v.is_string() ? trim(v.get<std::string>()) : (v.is_number_integer() ? v.dump() : "");
  // Eighteen digits always fit in 64 bits, so stoll cannot overflow. A sign, a fraction such as
  // 2.5 or a boolean is refused here, while "0" passes and is refused by the test on the id below.
  if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) {
    ref.valid = false;
    return ref;
  }
  ref.id = std::stoll(s);
  ref.valid = ref.id > 0;
  return ref;
}

} // namespace vesk::cloud::api::input
