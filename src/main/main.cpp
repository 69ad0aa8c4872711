// vesk: the desktop program. Serves the front-end on the loopback port and shows it in one
// window whose whole client area is a web view.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "autostart.h"
#include "bridge_script.h"
#include "build_info.h"
#include "data_dir.h"
#include "desktop_host.h"
#include "embedded_assets.h"
#include "host_config.h"
#include "routes.h"
#include "server.h"

namespace {

using namespace vesk;

[[noreturn]] void fail(const char *what, const std::string &error) {
  std::fprintf(stderr, "%s: %s\n", what, error.c_str());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

constexpr const char *kUsage = "usage: vesk [--version | --help]\n"
                               "Opens the Vesk point-of-sale window, served on 127.0.0.1:7890.\n";

// Answers --version and --help; the exit status when the arguments end the program here.
std::optional<int> answer_arguments(int argc, char **argv) {
  if (argc < 2)
    return std::nullopt;
  const std::string argument = argv[1];
  if (argc == 2 && argument == "--version") {
    std::fputs(build_info::version_line("vesk").c_str(), stdout);
    return EXIT_SUCCESS;
  }
  if (argc == 2 && (argument == "--help" || argument == "-h")) {
    std::fputs(kUsage, stdout);
    return EXIT_SUCCESS;
  }
  std::fputs(kUsage, stderr);
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  if (const auto status = answer_arguments(argc, argv))
    return *status;
  // A failed bind (usually a running instance holding the port) is not an error: this
  // window then shows whatever the port serves.
  const auto server =
      server::start_server(std::string(host::kLoopbackAddress), host::kLoopbackPort);
  const std::string start_url(host::kStartUrl);
  const std::filesystem::path data_directory = vault::data_dir();

  host::HostState state;
  state.vault = vault::load_vault_state(data_directory);
  vault::save_vault_state(state.vault);
  state.current_route = start_url;

  platform::WindowAttributes attributes;
  attributes.title = std::string(host::kWindowTitle);
  attributes.inner_size = {state.vault.width, state.vault.height};
  attributes.min_inner_size = {host::kMinInnerWidth, host::kMinInnerHeight};
  attributes.maximized = state.vault.maximized;
  attributes.native_frame = host::wants_native_frame(state.vault.theme, start_url);
  attributes.icon_png = server::window_icon_png();
  std::string error;
  const std::unique_ptr<platform::Desktop> desktop = platform::create_desktop(attributes, error);
  if (!desktop)
    fail("Failed to create desktop window", error);

  const std::filesystem::path web_view_data = data_directory / host::kWebViewDataFolder;
  std::error_code ignored;
  std::filesystem::create_directories(web_view_data, ignored);

  host::XdgAutostart autostart = host::XdgAutostart::for_this_process();
  host::DesktopHost desktop_host(
      {*desktop, *desktop, *desktop, *desktop, autostart, platform::open_external,
       [](const vault::VaultState &record) { vault::save_vault_state(record); }},
      state);
  const platform::WebViewSettings settings{
      web_view_data, start_url, {248, 250, 252, 255}, std::string(host::bridge_script())};
  if (const auto web_view_error =
          desktop->create_web_view(settings, desktop_host.web_view_callbacks()))
    fail("Failed to initialize WebView2 engine", *web_view_error);

  desktop->run(desktop_host);

  // The state file is saved; server workers may be busy relaying for up to 25 seconds and
  // are not waited for, so the process ends here rather than through destructors.
  std::fflush(stdout);
  std::_Exit(EXIT_SUCCESS);
}
