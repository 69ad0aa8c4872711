// The page's "print" message: which print format, on what paper, with or without the dialog;
// and the texts and settings the host keeps around a print.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/platform.h"

namespace vesk::host {

// The print formats of the receipt dialog; the host remembers one printer for each.
inline constexpr std::string_view kRollFormat = "thermal";
inline constexpr std::string_view kHalfA4Format = "tally_half_a4";

// Paper limits of a request: a narrow roll up to a wide sheet, a receipt up to five metres.
inline constexpr double kMinPaperSideMm = 20;
inline constexpr double kMaxPaperWidthMm = 500;
inline constexpr double kMaxPaperHeightMm = 5000;
inline constexpr double kMaxMarginMm = 50;
inline constexpr double kMinPrintableSideMm = 10;

struct PrintRequest {
  std::string format;
  platform::Paper paper;
  bool dialog = false;

  bool operator==(const PrintRequest &) const = default;
};

// {"format": "thermal" | "tally_half_a4", "width_mm": number, "height_mm": number,
//  "margins_mm": {"top", "right", "bottom", "left": number, each optional, 0 when absent}
//  (optional), "dialog": boolean (optional, false when absent)}. nullopt for anything else:
// unknown formats or members of the wrong type, sizes out of range, margins that leave less
// than 10 mm to print on.
std::optional<PrintRequest> parse_print_request(const nlohmann::json &payload);

// Title of the print dialog for a format.
std::string print_dialog_title(std::string_view format);

// What is worth keeping of the settings a print went out with: everything but what the page
// decides for each print (paper, orientation, page range).
platform::PrintSettings settings_to_remember(platform::PrintSettings settings);

// The message above the print dialog when a print to the remembered printer did not go out.
std::string print_failure_notice(std::string_view format, const platform::PrintFinished &result);

} // namespace vesk::host
