// The records shared by the event loop and the web view callbacks, each behind its own
// lock. No code path holds both locks at once.
#pragma once

#include <mutex>
#include <string>

#include "vault_state.h"

namespace vesk::host {

struct HostState {
  std::mutex vault_mutex;
  vault::VaultState vault; // guarded by vault_mutex

  std::mutex route_mutex;
  std::string current_route; // guarded by route_mutex: last page URL or SPA path

  std::string theme() {
    std::lock_guard lock(vault_mutex);
    return vault.theme;
  }
  std::string route() {
    std::lock_guard lock(route_mutex);
    return current_route;
  }
  void set_route(std::string route) {
    std::lock_guard lock(route_mutex);
    current_route = std::move(route);
  }
};

} // namespace vesk::host
