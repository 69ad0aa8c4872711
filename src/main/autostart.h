// Opening Vesk when someone signs in to the computer, for a counter PC that should be ready to
// sell: the user's freedesktop autostart entry, which every Linux desktop session reads at login.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vesk::host {

// Whether Vesk opens at login, and the switch the page uses to change that.
class Autostart {
public:
  virtual ~Autostart() = default;
  virtual bool enabled() const = 0;
  // Adds or removes the entry; the reason when that failed.
  virtual std::optional<std::string> set_enabled(bool enabled) = 0;
};

// <config home>/autostart/vesk.desktop, the config home being XDG_CONFIG_HOME or else
// HOME/.config (HOME from the user database when unset); an empty or relative XDG_CONFIG_HOME is
// ignored, as the XDG base directory rules ask. nullopt when no folder is known.
std::optional<std::filesystem::path> autostart_entry_path(const char *xdg_config_home,
                                                          const char *home);

// The Exec value of a desktop entry that runs `program` without arguments: quoted where the
// path holds reserved characters, with percent signs and backslashes escaped.
std::string desktop_exec_value(const std::string &program);

// The program to start at login: the running executable, so the entry opens the same installed
// (or built) vesk; "vesk" from the PATH when the executable's path is unknown.
std::string running_program();

class XdgAutostart final : public Autostart {
public:
  // `entry`: the entry's path (nullopt: no home folder, nothing can be written);
  // `program`: the executable the entry runs.
  XdgAutostart(std::optional<std::filesystem::path> entry, std::string program);

  // The entry for this process's user and executable, from its environment.
  static XdgAutostart for_this_process();

  // The entry exists and the desktop's own session settings have not switched it off.
  bool enabled() const override;
  std::optional<std::string> set_enabled(bool enabled) override;

  std::string entry_text() const;

private:
  std::optional<std::string> write_entry() const;
  std::optional<std::string> remove_entry() const;

  std::optional<std::filesystem::path> entry_;
  std::string program_;
};

} // namespace vesk::host
