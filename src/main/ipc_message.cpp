/*
 * Turns the text a page posted into an action and a payload; malformed JSON parses to a discarded
 * value, which is not an object and so gives nullopt.
 */
#include "ipc_message.h"

namespace vesk::host {

std::optional<IpcMessage> parse_ipc_message(std::string_view text) {
  nlohmann::json value =
      nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!value.is_object())
    return std::nullopt;
  const auto action = value.find("action");
  if (action == value.end() || !action->is_string())
    return std::nullopt;
  const auto payload = value.find("payload");
  return IpcMessage{action->get<std::string>(),
                    payload == value.end() ? nlohmann::json() : std::move(*payload)};
}

} // namespace vesk::host
