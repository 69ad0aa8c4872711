// The per-user folder holding the state file and the web view's data.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vesk::vault {

// Returns the value of an environment variable, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char *name)>;

// Resolves <base>/Orvane/Vesk and creates it with its parents (failures ignored). The base is the
// first usable of: LOCALAPPDATA, APPDATA, the user's data folder (XDG_DATA_HOME, else
// HOME/.local/share), the executable's folder, ".".
std::filesystem::path data_dir();

// The same resolution over an explicit environment and executable folder (empty when unknown).
std::filesystem::path data_dir(const EnvironmentLookup &environment,
                               const std::filesystem::path &executable_dir);

} // namespace vesk::vault
