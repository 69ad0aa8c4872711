// The host's persisted record (theme, window geometry, chosen printers) and its state file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::vault {

// One printer's settings as the print dialog left them, as text pairs; "printer" names it.
using PrinterSettings = std::map<std::string, std::string>;

struct VaultState {
  std::string theme = "csharp";
  double width = 1280.0; // client-area width in logical pixels
  double height = 820.0; // client-area height in logical pixels
  bool maximized = true;
  // The printer chosen for each print format ("thermal", "tally_half_a4"), once one was chosen.
  std::map<std::string, PrinterSettings> printers = {};

  bool operator==(const VaultState &) const = default;
};

inline constexpr std::string_view kStateFileName = ".vesk_vault.dat";
inline constexpr std::string_view kStateTempFileName = ".vesk_vault.dat.tmp";

// Compact JSON with the keys in the order theme, width, height, maximized, then "printers" when
// a printer was chosen (formats and settings in name order). Files without it stay readable.
std::string serialize_vault_state(const VaultState &state);

// The record held by a state file's text; nullopt when the text is not a valid record.
std::optional<VaultState> parse_vault_state(std::string_view text);

// Reads the state file in `directory`; the default record on any problem.
VaultState load_vault_state(const std::filesystem::path &directory);

// Writes the state file in `directory` whole, through the temporary file and a rename.
// Returns false when the file was not replaced (the previous file is then untouched).
bool save_vault_state(const VaultState &state, const std::filesystem::path &directory);

// The same two operations on the data directory, resolved (and re-created) on every call.
VaultState load_vault_state();
void save_vault_state(const VaultState &state);

// The live window's geometry as the platform reports it.
struct WindowGeometry {
  bool maximized = false;
  double physical_width = 0;
  double physical_height = 0;
  double scale_factor = 1.0; // DPI / 96
};

inline constexpr double kMinCapturedWidth = 800.0;
inline constexpr double kMinCapturedHeight = 500.0;

// Records the maximized flag and, for a restored window of at least 800 x 500 logical
// pixels, its size; a maximized or smaller window keeps the previous restore size.
void capture_window_geometry(VaultState &state, const WindowGeometry &geometry);

} // namespace vesk::vault
