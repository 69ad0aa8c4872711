// The host's behaviour on the UI thread: web view callbacks, the event loop's events and
// the IPC actions a page may ask for.
#pragma once

#include <functional>
#include <string>

#include "host_state.h"
#include "ipc_message.h"
#include "platform/platform.h"

namespace vesk::host {

struct HostServices {
  platform::Window &window;
  platform::EventLoop &loop;
  std::function<void(const std::string &url)> open_external;
  std::function<void(const vault::VaultState &state)> save_state;
};

class DesktopHost final : public platform::EventHandler {
public:
  DesktopHost(HostServices services, HostState &state);

  // The callbacks for the web view; they only update the current route and post events.
  platform::WebViewCallbacks web_view_callbacks();

  void on_close_requested() override;
  void on_host_event(const platform::HostEvent &event) override;

private:
  void handle_ipc(const std::string &text);
  void dispatch(const IpcMessage &message);
  void save_geometry_and_exit();
  void route_changed(const std::string &route);
  void theme_changed(const std::string &theme);

  HostServices services_;
  HostState &state_;
  bool shown_ = false;
};

} // namespace vesk::host
