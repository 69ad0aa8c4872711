// Terminal codes as text: base 36, upper case, at least two characters, never starting with "X"
// (a terminal that works without the cloud makes its own code starting with "X").
#pragma once

#include <cstdint>
#include <string>

namespace vesk::cloud::api::terminals {

// The code of a running number (1 -> "01", 36 -> "10").
std::string code_text(int64_t seq);
// The smallest running number from `seq` on whose code does not start with "X".
int64_t skip_reserved(int64_t seq);

} // namespace vesk::cloud::api::terminals
