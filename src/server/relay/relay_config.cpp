// Start-up resolution of the relay's settings.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "cloud_url.h"
#include "relay.h"

namespace vesk::relay {

RelayConfig relay_config_from(const RelaySettings &settings, std::ostream &errors) {
  RelayConfig config;
  // An unset or empty variable means "use the build default".
  const bool from_environment = settings.cloud_api_url && *settings.cloud_api_url;
  const std::string_view value =
      from_environment ? settings.cloud_api_url : VESK_CLOUD_API_URL_DEFAULT;
  auto checked = check_cloud_api_url(value);
  if (checked.refusal.empty()) {
    config.base_url = checked.url;
  } else {
    // The value itself is not echoed: it may carry credentials.
    errors << "VESK_CLOUD_API_URL" << (from_environment ? "" : " (build default)")
           << " refused: " << checked.refusal << "; every cloud call is answered as offline\n";
  }

  if (settings.ca_file && *settings.ca_file) {
    if (std::ifstream(settings.ca_file).good()) {
      config.ca_file = settings.ca_file;
    } else {
      errors << "VESK_CLOUD_CA_FILE cannot be read; only the system certificate authorities are "
                "trusted\n";
    }
  }
  return config;
}

RelayConfig relay_config_from_environment() {
  return relay_config_from({std::getenv("VESK_CLOUD_API_URL"), std::getenv("VESK_CLOUD_CA_FILE")},
                           std::cerr);
}

} // namespace vesk::relay
