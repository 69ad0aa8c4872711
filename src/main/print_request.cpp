/*
 * Turns the page's print message into a checked request, and prepares the settings and texts used
 * around a print. Parsing is all or nothing: the format, the paper size, the margins and the
 * dialog flag are checked in turn, and the first bad one rejects the whole message. The helpers
 * for settings and notices work on the result of a finished print and share no state with the
 * parser.
 */
#include "print_request.h"

#include <array>
#include <cmath>

namespace vesk::host {
namespace {

using nlohmann::json;

// Both bounds are inclusive. The finiteness test is needed because NaN compares false with either
// bound and would otherwise pass.
std::optional<double> number_within(const json &value, double min, double max) {
  if (!value.is_number())
    return std::nullopt;
  const double number = value.get<double>();
  if (!std::isfinite(number) || number < min || number > max)
    return std::nullopt;
  return number;
}

// Reads the optional "margins_mm" object into `paper`; false when it is malformed.
bool read_margins(const json &payload, platform::Paper &paper) {
  // The paper's width and height must already be set, as the last check subtracts from them. A
  // false result may leave some sides written, so the caller has to drop the paper.
  const auto margins = payload.find("margins_mm");
  // Nothing to check without margins: the smallest accepted side, 20 mm, already exceeds the 10 mm
  // that must stay printable.
  if (margins == payload.end())
    return true;
  if (!margins->is_object())
    return false;
  const std::array<std::pair<const char *, double *>, 4> sides = {{{"top", &paper.top_mm},
                                                                   {"right", &paper.right_mm},
                                                                   {"bottom", &paper.bottom_mm},
                                                                   {"left", &paper.left_mm}}};
  for (const auto &[name, side] : sides) {
    const auto value = margins->find(name);
    // A side left out keeps the value the paper came with, 0 for a new request.
    if (value == margins->end())
      continue;
    const std::optional<double> millimetres = number_within(*value, 0, kMaxMarginMm);
    if (!millimetres)
      return false;
    *side = *millimetres;
  }
  // For example, a 58 mm wide paper with 24 mm left and 25 mm right leaves 9 mm and is rejected;
  // with 24 mm on both sides it leaves exactly 10 mm and passes.
  return paper.width_mm - paper.left_mm - paper.right_mm >= kMinPrintableSideMm &&
         paper.height_mm - paper.top_mm - paper.bottom_mm >= kMinPrintableSideMm;
}

// Any format other than kHalfA4Format counts as receipts.
std::string_view printed_things(std::string_view format) {
  return format == kHalfA4Format ? "tax invoices" : "receipts";
}

std::string printer_of(const platform::PrintSettings &settings) {
  const auto printer = settings.find("printer");
  return printer == settings.end() ? std::string() : printer->second;
}

} // namespace

std::optional<PrintRequest> parse_print_request(const json &payload) {
  if (!payload.is_object())
    return std::nullopt;
  const auto format = payload.find("format");
  // The type is tested first because get<std::string>() throws on a value that is not a string.
  if (format == payload.end() || !format->is_string())
    return std::nullopt;
  PrintRequest request;
  request.format = format->get<std::string>();
  if (request.format != kRollFormat && request.format != kHalfA4Format)
    return std::nullopt;

  const auto width = payload.find("width_mm");
  const auto height = payload.find("height_mm");
  if (width == payload.end() || height == payload.end())
    return std::nullopt;
  const std::optional<double> width_mm = number_within(*width, kMinPaperSideMm, kMaxPaperWidthMm);
  const std::optional<double> height_mm =
      number_within(*height, kMinPaperSideMm, kMaxPaperHeightMm);
  if (!width_mm || !height_mm)
    return std::nullopt;
  request.paper.width_mm = *width_mm;
  request.paper.height_mm = *height_mm;
  if (!read_margins(payload, request.paper))
    return std::nullopt;

  // An explicit null is present but not a boolean, so it rejects the request; only a missing
  // member means false.
  if (const auto dialog = payload.find("dialog"); dialog != payload.end()) {
    if (!dialog->is_boolean())
      return std::nullopt;
    request.dialog = dialog->get<bool>();
  }
  return request;
}

std::string print_dialog_title(std::string_view format) {
  return format == kHalfA4Format ? "Print Tax Invoice" : "Print Receipt";
}

// Works on its own copy, and erasing a key that is absent does nothing. All other keys stay,
// "printer" among them.
platform::PrintSettings settings_to_remember(platform::PrintSettings settings) {
  for (const char *per_print :
       {"paper-format", "paper-width", "paper-height", "orientation", "print-pages", "page-ranges"})
    settings.erase(per_print);
  return settings;
}

// A missing printer is reported without the toolkit's text. Otherwise a "thermal" print to "Till"
// with the error "jammed" starts: Printing to “Till” failed (jammed). Choose a printer for
// receipts. An empty error drops the brackets, and an empty printer name drops the "to" part.
std::string print_failure_notice(std::string_view format, const platform::PrintFinished &result) {
  const std::string printer = printer_of(result.settings);
  const std::string choose = "Choose a printer for " + std::string(printed_things(format)) +
                             "; it will be used without asking from now on.";
  if (result.outcome == platform::PrintOutcome::PrinterMissing)
    return "The printer \u201c" + printer + "\u201d is no longer available. " + choose;
  const std::string reason = result.error.empty() ? "" : " (" + result.error + ")";
  if (printer.empty())
    return "Printing failed" + reason + ". " + choose;
  return "Printing to \u201c" + printer + "\u201d failed" + reason + ". " + choose;
}

} // namespace vesk::host
