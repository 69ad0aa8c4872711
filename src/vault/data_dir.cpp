/*
 * Finds a per-user base folder from environment variables, with the executable's folder and then
 * the current directory as fallbacks, and creates a fixed subfolder below it. The lookup is passed
 * in as a function, so the same steps run on the real environment or on a supplied one.
 */
#include "data_dir.h"

#include <cstdlib>
#include <system_error>

namespace vesk::vault {
namespace {

std::optional<std::string> non_empty(const EnvironmentLookup &environment, const char *name) {
  auto value = environment(name);
  // An empty variable counts as unset, so the search moves on to the next candidate.
  if (value && value->empty())
    return std::nullopt;
  return value;
}

// The per-user data folder on Linux; relative values are ignored, as the XDG rules require.
std::optional<std::filesystem::path> user_data_home(const EnvironmentLookup &environment) {
  if (auto xdg = non_empty(environment, "XDG_DATA_HOME")) {
    std::filesystem::path path(*xdg);
    // With XDG_DATA_HOME=data and HOME=/home/u, the relative value is skipped and the result is
    // /home/u/.local/share.
    if (path.is_absolute())
      return path;
  }
  if (auto home = non_empty(environment, "HOME")) {
    std::filesystem::path path(*home);
    if (path.is_absolute())
      return path / ".local" / "share";
  }
  return std::nullopt;
}

std::filesystem::path base_directory(const EnvironmentLookup &environment,
                                     const std::filesystem::path &executable_dir) {
  if (auto local = non_empty(environment, "LOCALAPPDATA"))
    return *local;
  if (auto roaming = non_empty(environment, "APPDATA"))
    return *roaming;
  if (auto home = user_data_home(environment))
    return *home;
  if (!executable_dir.empty())
    return executable_dir;
  return ".";
}

std::filesystem::path running_executable_dir() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the empty path makes base_directory() fall through to ".".
  return error ? std::filesystem::path() : executable.parent_path();
}

} // namespace

std::filesystem::path data_dir(const EnvironmentLookup &environment,
                               const std::filesystem::path &executable_dir) {
  auto dir = base_directory(environment, executable_dir) / "Orvane" / "Vesk";
  std::error_code ignored;
  // The error_code overload reports failure without throwing; the path is returned either way, and
  // a later open in it fails instead.
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

std::filesystem::path data_dir() {
  auto environment = [](const char *name) -> std::optional<std::string> {
    const char *value = std::getenv(name);
    if (!value)
      return std::nullopt;
    return std::string(value);
  };
  return data_dir(environment, running_executable_dir());
}

} // namespace vesk::vault
