#include "autostart.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

namespace vesk::host {
namespace {

namespace fs = std::filesystem;

// The file name is the installed desktop entry's id, so a desktop shows the entry with the
// program's own name and icon.
constexpr const char *kEntryFileName = "vesk.desktop";

// Characters that make the desktop entry specification's Exec parser treat a path as more than
// one plain argument.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";

std::string failure(std::string_view what, const fs::path &path, const std::error_code &error) {
  return std::string(what) + " " + path.string() + ": " + error.message();
}

// A line of the entry, without surrounding blanks.
std::string_view trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

// Session settings tools switch an entry off in place rather than delete it.
bool switched_off(std::string_view line) {
  const std::string_view text = trimmed(line);
  return text == "Hidden=true" || text == "X-GNOME-Autostart-enabled=false";
}

// HOME, else the home folder the user database names; relative values name no folder.
std::optional<fs::path> home_of_user(const char *home) {
  if (home && fs::path(home).is_absolute())
    return fs::path(home);
  if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return fs::path(entry->pw_dir);
  return std::nullopt;
}

} // namespace

std::optional<fs::path> autostart_entry_path(const char *xdg_config_home, const char *home) {
  fs::path config_home;
  if (xdg_config_home && fs::path(xdg_config_home).is_absolute())
    config_home = xdg_config_home;
  else if (const auto user_home = home_of_user(home))
    config_home = *user_home / ".config";
  else
    return std::nullopt;
  return config_home / "autostart" / kEntryFileName;
}

std::string desktop_exec_value(const std::string &program) {
  std::string argument;
  if (program.find_first_of(kReservedInExec) == std::string::npos) {
    argument = program;
  } else {
    argument = "\"";
    for (const char c : program) {
      if (c == '"' || c == '`' || c == '$' || c == '\\')
        argument += '\\';
      argument += c;
    }
    argument += '"';
  }
  // Field codes start with a percent sign, and the value is itself an escaped string.
  std::string value;
  for (const char c : argument) {
    switch (c) {
    case '%':
      value += "%%";
      break;
    case '\\':
      value += "\\\\";
      break;
    case '\n':
      value += "\\n";
      break;
    case '\t':
      value += "\\t";
      break;
    case '\r':
      value += "\\r";
      break;
    default:
      value += c;
    }
  }
  return value;
}

std::string running_program() {
  std::error_code error;
  std::string path = fs::read_symlink("/proc/self/exe", error).string();
  if (error || path.empty())
    return "vesk";
  // A package upgrade replaces the executable under the running program; the entry must name
  // the new file, which has the old path.
  constexpr std::string_view kReplaced = " (deleted)";
  if (path.ends_with(kReplaced))
    path.resize(path.size() - kReplaced.size());
  return path;
}

XdgAutostart::XdgAutostart(std::optional<fs::path> entry, std::string program)
    : entry_(std::move(entry)), program_(std::move(program)) {}

XdgAutostart XdgAutostart::for_this_process() {
  return XdgAutostart(autostart_entry_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                      running_program());
}

bool XdgAutostart::enabled() const {
  std::error_code error;
  if (!entry_ || !fs::is_regular_file(*entry_, error))
    return false;
  std::ifstream file(*entry_);
  if (!file)
    return false;
  for (std::string line; std::getline(file, line);)
    if (switched_off(line))
      return false;
  return true;
}

std::optional<std::string> XdgAutostart::set_enabled(bool enabled) {
  if (!entry_)
    return "No home folder is known for this user, so nothing can start at login.";
  return enabled ? write_entry() : remove_entry();
}

std::string XdgAutostart::entry_text() const {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Vesk\n"
         "Comment=Opens Vesk at login on this counter PC\n"
         "Exec=" +
         desktop_exec_value(program_) +
         "\n"
         "Icon=vesk\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

// Written whole through a temporary file and a rename, so a session starting meanwhile never
// reads half an entry. The temporary name does not end in .desktop, so no session takes it.
std::optional<std::string> XdgAutostart::write_entry() const {
  const fs::path folder = entry_->parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return failure("Could not create", folder, error);
  const fs::path temporary = fs::path(entry_->string() + ".tmp");
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file)
      return failure("Could not write", temporary, std::error_code(errno, std::generic_category()));
    file << entry_text();
    file.close();
    if (!file) {
      fs::remove(temporary, error);
      return failure("Could not write", temporary, std::make_error_code(std::errc::io_error));
    }
  }
  fs::rename(temporary, *entry_, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return failure("Could not write", *entry_, error);
  }
  return std::nullopt;
}

std::optional<std::string> XdgAutostart::remove_entry() const {
  std::error_code error;
  fs::remove(*entry_, error); // an entry that is not there is already removed
  if (error)
    return failure("Could not remove", *entry_, error);
  return std::nullopt;
}

} // namespace vesk::host
