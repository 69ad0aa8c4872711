// Rules over page URLs and paths: the frame decision, outside links and the trusted origin.
#pragma once

#include <string_view>

namespace vesk::host {

// True for the sign-in and registration pages, as full URLs or bare paths, in any case.
bool is_auth_route(std::string_view route);

// The system frame is shown only for the "web" theme, and never on the sign-in pages.
bool wants_native_frame(std::string_view theme, std::string_view route);

// Top-level navigations to these links go to the desktop's handler instead of the web view.
bool navigation_opens_externally(std::string_view url);

// New-window requests for these links go to the desktop's handler; the window is never made.
bool new_window_opens_externally(std::string_view url);

// True when the URL's document belongs to the loopback server's origin.
bool is_loopback_origin(std::string_view url);

} // namespace vesk::host
