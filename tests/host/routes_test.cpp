#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_config.h"
#include "routes.h"

namespace vesk::host {
namespace {

struct FrameCase {
  const char *theme;
  const char *route;
  bool auth_route;
  bool native_frame;
};

TEST(FrameRule, ShowsTheSystemFrameOnlyForTheWebThemeOutsideSignIn) {
  const std::vector<FrameCase> cases = {
      {"web", "http://127.0.0.1:7890/login", true, false},
      {"web", "/login", true, false},
      {"web", "/LOGIN?next=1", true, false},
      {"web", "http://127.0.0.1:7890/Login?next=/store/pos", true, false},
      {"web", "/register", true, false},
      {"web", "/register?plan=pro", true, false},
      {"web", "http://127.0.0.1:7890/REGISTER", true, false},
      {"web", "/store/pos", false, true},
      {"web", "http://127.0.0.1:7890/store/pos?q=login", false, true},
      {"web", "/login/help", false, true},
      {"web", "/loginx", false, true},
      {"web", "", false, true},
      {"csharp", "/store/pos", false, false},
      {"csharp", "/login", true, false},
      {"Web", "/store/pos", false, false},
      {"web ", "/store/pos", false, false},
      {"", "/store/pos", false, false},
  };
  for (const FrameCase &c : cases) {
    SCOPED_TRACE(std::string(c.theme) + " on " + c.route);
    EXPECT_EQ(is_auth_route(c.route), c.auth_route);
    EXPECT_EQ(wants_native_frame(c.theme, c.route), c.native_frame);
  }
}

TEST(OutsideLinks, NavigationsToChatMailAndPhoneLinksLeaveTheApp) {
  const std::string chat = std::string(kClickToChatPrefix) + "919800000000?text=Hi";
  const std::vector<std::pair<std::string, bool>> cases = {
      {chat, true},
      {"whatsapp://send?phone=91980", true},
      {"mailto:owner@example.com", true},
      {"tel:+919800000000", true},
      {"http://127.0.0.1:7890/store/pos", false},
      {"https://example.com/mailto:x", false},
      {"MAILTO:owner@example.com", false}, // the comparison is case-sensitive
      {"about:blank", false},
  };
  for (const auto &[url, external] : cases)
    EXPECT_EQ(navigation_opens_externally(url), external) << url;
}

TEST(OutsideLinks, NewWindowsHandOverOnlyWebAndMailLinks) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://example.com/invoice", true},
      {"http://example.com", true},
      {"mailto:owner@example.com", true},
      {"tel:+919800000000", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"upi://pay?pa=shop@bank&am=10.00", false},
      {"", false},
  };
  for (const auto &[url, external] : cases)
    EXPECT_EQ(new_window_opens_externally(url), external) << url;
}

TEST(TrustedOrigin, AcceptsOnlyDocumentsOfTheLoopbackServer) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://127.0.0.1:7890/login", true},
      {"http://127.0.0.1:7890", true},
      {"http://127.0.0.1:7890?x=1", true},
      {"http://127.0.0.1:7890#top", true},
      {"http://127.0.0.1:78901/login", false},
      {"http://127.0.0.1:7890.evil.example/login", false},
      {"http://127.0.0.1:7890@evil.example/", false},
      {"https://127.0.0.1:7890/login", false},
      {"http://localhost:7890/login", false},
      {"https://example.com/http://127.0.0.1:7890/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto &[url, trusted] : cases)
    EXPECT_EQ(is_loopback_origin(url), trusted) << url;
}

} // namespace
} // namespace vesk::host
