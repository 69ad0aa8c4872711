// Money at the edges: amounts arrive as JSON numbers or typed text and leave as JSON numbers;
// in between, and in storage, they are whole minor units (paise, cents).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vesk::cloud::api::money {

// The largest amount accepted anywhere, in major units.
inline constexpr double kMaxAmount = 1e12;

// A finite amount from 0 to kMaxAmount, rounded to whole minor units (halves away from zero);
// nullopt for anything else.
std::optional<int64_t> from_number(double value);
// The body field read as a number or as the text typed, then as from_number().
std::optional<int64_t> field(const nlohmann::json &body, const std::string &key);
// The amount as a JSON number in major units.
nlohmann::json to_json(int64_t minor);
// The amount as text with two decimals, e.g. 1234.50.
std::string text(int64_t minor);

} // namespace vesk::cloud::api::money
