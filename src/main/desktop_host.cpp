#include "desktop_host.h"

#include <type_traits>
#include <utility>

#include "routes.h"

namespace vesk::host {

DesktopHost::DesktopHost(HostServices services, HostState &state)
    : services_(std::move(services)), state_(state) {}

platform::WebViewCallbacks DesktopHost::web_view_callbacks() {
  platform::WebViewCallbacks callbacks;
  // Only documents of our own loopback origin may speak to the host: the web view can
  // also show outside pages, which must not reach the window or the state file.
  callbacks.ipc = [this](std::string text, std::string page_url) {
    if (is_loopback_origin(page_url))
      services_.loop.post(platform::IpcReceived{std::move(text)});
  };
  callbacks.page_load = [this](platform::PageLoad kind, std::string url) {
    state_.set_route(url);
    if (kind == platform::PageLoad::Started)
      services_.loop.post(platform::PageLoadStarted{std::move(url)});
    else
      services_.loop.post(platform::PageLoadFinished{});
  };
  callbacks.navigation = [this](const std::string &url) {
    if (!navigation_opens_externally(url))
      return true;
    services_.open_external(url);
    return false;
  };
  callbacks.new_window = [this](const std::string &url) {
    if (new_window_opens_externally(url))
      services_.open_external(url);
  };
  return callbacks;
}

void DesktopHost::on_close_requested() { save_geometry_and_exit(); }

void DesktopHost::on_host_event(const platform::HostEvent &event) {
  std::visit(
      [this](const auto &e) {
        using Event = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<Event, platform::IpcReceived>) {
          handle_ipc(e.text);
        } else if constexpr (std::is_same_v<Event, platform::PageLoadStarted>) {
          services_.window.set_native_frame(wants_native_frame(state_.theme(), e.url));
        } else if constexpr (std::is_same_v<Event, platform::PrintFinished>) {
          print_finished(e);
        } else if (!shown_) {
          // The window stays hidden until the first page has loaded (or failed to load),
          // so the user never sees an empty window.
          shown_ = true;
          services_.window.show_and_focus();
        }
      },
      event);
}

void DesktopHost::handle_ipc(const std::string &text) {
  if (const std::optional<IpcMessage> message = parse_ipc_message(text))
    dispatch(*message);
}

void DesktopHost::dispatch(const IpcMessage &message) {
  platform::Window &window = services_.window;
  const std::string &action = message.action;
  if (action == "minimize") {
    window.minimize();
  } else if (action == "toggleMaximize") {
    window.set_maximized(!window.is_maximized());
  } else if (action == "close") {
    save_geometry_and_exit();
  } else if (action == "drag") {
    window.begin_move_drag();
  } else if (action == "routeChanged" && message.payload.is_string()) {
    route_changed(message.payload.get<std::string>());
  } else if (action == "notifyThemeChange" && message.payload.is_string()) {
    theme_changed(message.payload.get<std::string>());
  } else if (action == "print") {
    print(message.payload);
  } else if (action == "autostart") {
    answer_autostart(message.payload);
  }
}

void DesktopHost::save_geometry_and_exit() {
  {
    std::lock_guard lock(state_.vault_mutex);
    const platform::ClientSize size = services_.window.client_size();
    vault::capture_window_geometry(state_.vault,
                                   {services_.window.is_maximized(), size.physical_width,
                                    size.physical_height, size.scale_factor});
    services_.save_state(state_.vault);
  }
  services_.loop.exit();
}

void DesktopHost::route_changed(const std::string &route) {
  state_.set_route(route);
  services_.window.set_native_frame(wants_native_frame(state_.theme(), route));
}

void DesktopHost::theme_changed(const std::string &theme) {
  const std::string route = state_.route(); // route lock released before the state lock
  {
    std::lock_guard lock(state_.vault_mutex);
    state_.vault.theme = theme;
    services_.save_state(state_.vault);
  }
  services_.window.set_native_frame(wants_native_frame(theme, route));
}

// {"id": integer, "enabled": boolean (optional: absent only asks)}. The answer
// {"id", "payload": {"enabled": boolean, "error": text (when the change failed)}} tells the page
// what holds afterwards, so its switch never shows a state the computer is not in.
void DesktopHost::answer_autostart(const nlohmann::json &payload) {
  if (!payload.is_object())
    return;
  const auto id = payload.find("id");
  if (id == payload.end() || !id->is_number_integer())
    return;
  nlohmann::json answer = nlohmann::json::object();
  if (const auto wanted = payload.find("enabled"); wanted != payload.end()) {
    if (!wanted->is_boolean())
      return;
    if (const auto error = services_.autostart.set_enabled(wanted->get<bool>()))
      answer["error"] = *error;
  }
  answer["enabled"] = services_.autostart.enabled();
  // A path in the error may hold bytes that are not UTF-8; they must not stop the answer.
  const nlohmann::json message{{"id", *id}, {"payload", answer}};
  services_.page.send_to_page(
      message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopHost::print(const nlohmann::json &payload) {
  // A request during a print is dropped rather than queued: by the time it could run, the page
  // may show something else.
  if (printing_)
    return;
  std::optional<PrintRequest> request = parse_print_request(payload);
  if (!request)
    return;
  platform::PrintSettings remembered;
  {
    std::lock_guard lock(state_.vault_mutex);
    if (const auto found = state_.vault.printers.find(request->format);
        found != state_.vault.printers.end())
      remembered = found->second;
  }
  // The first print of a format has no printer yet: the dialog asks for one.
  const bool dialog = request->dialog || !remembered.contains("printer");
  start_print(std::move(*request), std::move(remembered), dialog, "");
}

void DesktopHost::start_print(PrintRequest request, platform::PrintSettings settings, bool dialog,
                              std::string notice) {
  platform::PrintJob job{print_dialog_title(request.format), request.paper, std::move(settings),
                         dialog, std::move(notice)};
  printing_ = ActivePrint{std::move(request), dialog};
  services_.printer.print_page(job);
}

void DesktopHost::print_finished(const platform::PrintFinished &result) {
  if (!printing_)
    return;
  ActivePrint done = std::move(*printing_);
  printing_.reset();
  switch (result.outcome) {
  case platform::PrintOutcome::Printed:
    if (done.dialog)
      remember_printer(done.request.format, result.settings);
    break;
  case platform::PrintOutcome::Cancelled:
    break;
  case platform::PrintOutcome::PrinterMissing:
  case platform::PrintOutcome::Failed: {
    // A receipt that did not go out must never pass unnoticed: the dialog tells why and
    // offers the printers there are.
    std::string notice = print_failure_notice(done.request.format, result);
    start_print(std::move(done.request), result.settings, true, std::move(notice));
    break;
  }
  }
}

void DesktopHost::remember_printer(const std::string &format,
                                   const platform::PrintSettings &settings) {
  std::lock_guard lock(state_.vault_mutex);
  state_.vault.printers[format] = settings_to_remember(settings);
  services_.save_state(state_.vault);
}

} // namespace vesk::host
