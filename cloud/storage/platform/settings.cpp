/*
 * Loads the settings table into a map and writes given pairs back, inserting new keys and
 * overwriting existing ones.
 */
#include "storage/platform/settings.h"

namespace vesk::cloud::storage::platform {

std::map<std::string, std::string> load_platform_settings(Connection &c) {
  std::map<std::string, std::string> values;
  auto rows = c.query("SELECT key, value FROM platform_settings");
  while (rows.next())
    values[rows.text("key")] = rows.text("value");
  return values;
}

void save_platform_settings(Connection &c, const std::map<std::string, std::string> &values,
                            const std::string &now) {
  // Each pair is its own statement, so a failure part way undoes the earlier ones only within a
  // caller's transaction.
  for (const auto &[key, value] : values)
    c.run("INSERT INTO platform_settings (key, value, updated_at) VALUES (?, ?, ?) ON CONFLICT "
          "(key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
          {key, value, now});
}

} // namespace vesk::cloud::storage::platform
