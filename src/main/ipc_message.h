// The JSON message a page posts to the host through window.ipc.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vesk::host {

struct IpcMessage {
  std::string action;
  nlohmann::json payload; // null when the message has none
};

// An object with a string "action" and any "payload"; nullopt for anything else.
std::optional<IpcMessage> parse_ipc_message(std::string_view text);

} // namespace vesk::host
