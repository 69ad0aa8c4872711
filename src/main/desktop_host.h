// The host's behaviour on the UI thread: web view callbacks, the event loop's events and
// the IPC actions a page may ask for.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "autostart.h"
#include "host_state.h"
#include "ipc_message.h"
#include "platform/platform.h"
#include "print_request.h"

namespace vesk::host {

struct HostServices {
  platform::Window &window;
  platform::EventLoop &loop;
  platform::PagePrinter &printer;
  platform::PageChannel &page;
  Autostart &autostart;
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
  void answer_autostart(const nlohmann::json &payload);
  void print(const nlohmann::json &payload);
  void start_print(PrintRequest request, platform::PrintSettings settings, bool dialog,
                   std::string notice);
  void print_finished(const platform::PrintFinished &result);
  void remember_printer(const std::string &format, const platform::PrintSettings &settings);

  // The print in progress: one at a time, as the print dialog is modal.
  struct ActivePrint {
    PrintRequest request;
    bool dialog = false;
  };

  HostServices services_;
  HostState &state_;
  bool shown_ = false;
  std::optional<ActivePrint> printing_;
};

} // namespace vesk::host
