// The platform's own settings: one text value per key.
#pragma once

#include <map>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage::platform {

std::map<std::string, std::string> load_platform_settings(Connection &c);
// Writes the given keys; the others keep their values.
void save_platform_settings(Connection &c, const std::map<std::string, std::string> &values,
                            const std::string &now);

} // namespace vesk::cloud::storage::platform
