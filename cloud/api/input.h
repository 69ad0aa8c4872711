// Reading request fields that forms send either as JSON numbers or as the text typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vesk::cloud::api::input {

using json = nlohmann::json;

// True when the key holds something other than null or blank text.
bool given(const json &body, const std::string &key);
// Trimmed text of a string or number; empty otherwise.
std::string text(const json &body, const std::string &key);
// A finite number, or text that reads wholly as one; nullopt when absent or not a number.
std::optional<double> number(const std::string &text);
std::optional<double> number(const json &body, const std::string &key);
// true, 1, "1", "true", "on" and "yes" are true.
bool flag(const json &body, const std::string &key);

// A reference to another record: absent (null or blank), a positive whole number, or invalid.
struct Reference {
  bool present = false;
  bool valid = true;
  int64_t id = 0;
};
Reference reference(const json &body, const std::string &key);

} // namespace vesk::cloud::api::input
