/*
 * Keeps the window and printer state as one JSON object on disk. Saving serializes the state,
 * writes it to a temporary file, syncs it and renames it over the state file. Loading accepts the
 * file as a whole or not at all: unreadable, malformed or wrongly typed content yields a default
 * VaultState. capture_window_geometry() only updates the state in memory, so a save must follow to
 * keep the change.
 */
#include "vault_state.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_dir.h"

namespace vesk::vault {
namespace {

using nlohmann::json;

// Parses one JSON value and reports whether any object in it names a key twice, which
// the state file treats as damage (nlohmann would otherwise keep the last value).
std::optional<json> parse_without_duplicate_keys(std::string_view text) {
  // One key set per object currently open, innermost last, so a key may recur in different
  // objects: {"a":{"x":1},"b":{"x":2}} passes, while {"x":1,"x":2} sets the flag.
  std::vector<std::set<std::string>> open_objects;
  bool duplicate = false;
  json::parser_callback_t track_keys = [&](int, json::parse_event_t event, json &parsed) {
    switch (event) {
    case json::parse_event_t::object_start:
      open_objects.emplace_back();
      break;
    case json::parse_event_t::object_end:
      open_objects.pop_back();
      break;
    case json::parse_event_t::key:
      if (!open_objects.back().insert(parsed.get<std::string>()).second)
        duplicate = true;
      break;
    default:
      break;
    }
    // Returning true keeps the value; the callback only observes, and the duplicate flag is
    // checked after parsing.
    return true;
  };
  json value = json::parse(text.begin(), text.end(), track_keys, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error comes back as a discarded value.
  if (value.is_discarded() || duplicate)
    return std::nullopt;
  return value;
}

std::optional<double> finite_number(const json &value) {
  if (!value.is_number())
    return std::nullopt;
  // Integers are converted too, so 800 and 800.0 are both accepted; the string "800" was refused
  // above.
  const double number = value.get<double>();
  if (!std::isfinite(number))
    return std::nullopt;
  return number;
}

// "printers": an object of objects of strings; nullopt for any other shape.
std::optional<std::map<std::string, PrinterSettings>> printers_of(const json &value) {
  if (!value.is_object())
    return std::nullopt;
  std::map<std::string, PrinterSettings> printers;
  for (const auto &[format, settings] : value.items()) {
    if (!settings.is_object())
      return std::nullopt;
    // Creates the entry even when settings has no keys, so an empty object survives loading.
    PrinterSettings &kept = printers[format];
    for (const auto &[key, text] : settings.items()) {
      if (!text.is_string())
        return std::nullopt;
      kept[key] = text.get<std::string>();
    }
  }
  return printers;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal interrupted the call before anything was written, so the same bytes are tried
      // again.
      if (errno == EINTR)
        continue;
      return false;
    }
    // write() may take fewer bytes than asked; of 100 bytes with 60 written, the loop continues
    // with the last 40.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Writes the temporary file and forces it to disk, so the rename that follows can never
// expose an empty or half-written state file after a crash or power cut.
bool write_durably(const std::filesystem::path &path, std::string_view bytes) {
  // Truncation clears leftovers of an earlier attempt; mode 0600 gives a newly created file to its
  // owner alone.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
  // Closes even after a failed write, so the descriptor never leaks, and a close error also counts
  // as failure.
  const bool closed = ::close(fd) == 0;
  return written && closed;
}

// Makes the rename itself durable; failure only weakens durability, so it is ignored.
void sync_directory(const std::filesystem::path &directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

std::string serialize_vault_state(const VaultState &state) {
  // The ordered variant writes keys in the order they are assigned here, where plain json would
  // sort them.
  nlohmann::ordered_json record;
  record["theme"] = state.theme;
  record["width"] = state.width;
  record["height"] = state.height;
  record["maximized"] = state.maximized;
  // Left out when empty; parse_vault_state() treats the missing key as no printers.
  if (!state.printers.empty())
    record["printers"] = state.printers;
  // An indent of -1 gives a single line, and invalid UTF-8 is replaced with U+FFFD, where the
  // default handler would throw.
  return record.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<VaultState> parse_vault_state(std::string_view text) {
  const std::optional<json> value = parse_without_duplicate_keys(text);
  if (!value || !value->is_object())
    return std::nullopt;
  const auto theme = value->find("theme");
  const auto width = value->find("width");
  const auto height = value->find("height");
  const auto maximized = value->find("maximized");
  // These four keys are required; keys not looked up here are ignored.
  if (theme == value->end() || width == value->end() || height == value->end() ||
      maximized == value->end())
    return std::nullopt;
  const std::optional<double> width_number = finite_number(*width);
  const std::optional<double> height_number = finite_number(*height);
  if (!theme->is_string() || !width_number || !height_number || !maximized->is_boolean())
    return std::nullopt;
  VaultState state{theme->get<std::string>(), *width_number, *height_number,
                   maximized->get<bool>()};
  // Optional, but if present it must be well formed: one non-string setting rejects the whole
  // state, not just that printer.
  if (const auto printers = value->find("printers"); printers != value->end()) {
    auto chosen = printers_of(*printers);
    if (!chosen)
      return std::nullopt;
    state.printers = std::move(*chosen);
  }
  return state;
}

VaultState load_vault_state(const std::filesystem::path &directory) {
  std::ifstream file(directory / kStateFileName, std::ios::binary);
  if (!file)
    return {};
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad())
    return {};
  return parse_vault_state(text).value_or(VaultState{});
}

bool save_vault_state(const VaultState &state, const std::filesystem::path &directory) {
  // The temporary file sits in the same directory because rename() replaces the target atomically
  // only within one filesystem. Until then the previous state file stays untouched.
  const std::filesystem::path temporary = directory / kStateTempFileName;
  if (!write_durably(temporary, serialize_vault_state(state))) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  std::error_code rename_error;
  std::filesystem::rename(temporary, directory / kStateFileName, rename_error);
  if (rename_error)
    return false;
  // Must come after the rename, since it is the changed directory entry that is being flushed.
  sync_directory(directory);
  return true;
}

// data_dir() also creates the folder, so even a load can leave a new, empty directory behind.
VaultState load_vault_state() { return load_vault_state(data_dir()); }

void save_vault_state(const VaultState &state) { save_vault_state(state, data_dir()); }

void capture_window_geometry(VaultState &state, const WindowGeometry &geometry) {
  state.maximized = geometry.maximized;
  // Width and height keep their last unmaximized values, so the window has a size to return to.
  if (geometry.maximized)
    return;
  // A zero, negative or non-finite scale would make the divisions below meaningless, so 1.0 stands
  // in.
  const bool usable_scale = std::isfinite(geometry.scale_factor) && geometry.scale_factor > 0;
  const double scale = usable_scale ? geometry.scale_factor : 1.0;
  // Sizes are stored independent of display scaling: 1600 physical pixels at scale 2.0 become 800.
  const double width = geometry.physical_width / scale;
  const double height = geometry.physical_height / scale;
  // Both are taken or neither, so one side below its minimum leaves the earlier pair intact.
  if (width >= kMinCapturedWidth && height >= kMinCapturedHeight) {
    state.width = width;
    state.height = height;
  }
}

} // namespace vesk::vault
