// Values fixed at build time for the desktop host.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk::host {

inline constexpr std::string_view kLoopbackAddress = "127.0.0.1";
inline constexpr uint16_t kLoopbackPort = 7890;
// The scheme, address and port every page of the front-end is served from.
inline constexpr std::string_view kLoopbackOrigin = "http://127.0.0.1:7890";
inline constexpr std::string_view kStartUrl = "http://127.0.0.1:7890/login";

inline constexpr std::string_view kWindowTitle = "Vesk - ERP \u2014 Desktop";
inline constexpr double kMinInnerWidth = 960.0;
inline constexpr double kMinInnerHeight = 620.0;
inline constexpr std::string_view kWebViewDataFolder = "WebView2Data";

// Links to the WhatsApp click-to-chat service are handed to the desktop, not shown inside.
inline constexpr std::string_view kClickToChatPrefix = VESK_CLICK_TO_CHAT_PREFIX;

} // namespace vesk::host
