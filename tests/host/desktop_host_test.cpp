#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "desktop_host.h"

namespace vesk::host {
namespace {

using platform::HostEvent;

// Records every window operation as a short word, in order.
class FakeWindow final : public platform::Window {
public:
  bool maximized = false;
  platform::ClientSize size{1500, 1050, 1.5};
  std::vector<std::string> calls;

  void show_and_focus() override { calls.push_back("show"); }
  void set_native_frame(bool on) override { calls.push_back(on ? "frame on" : "frame off"); }
  void minimize() override { calls.push_back("minimize"); }
  void set_maximized(bool value) override { calls.push_back(value ? "maximize" : "restore"); }
  bool is_maximized() const override { return maximized; }
  platform::ClientSize client_size() const override { return size; }
  void begin_move_drag() override { calls.push_back("drag"); }
};

class FakeLoop final : public platform::EventLoop {
public:
  std::vector<HostEvent> posted;
  int exits = 0;

  void post(HostEvent event) override { posted.push_back(std::move(event)); }
  void exit() override { ++exits; }
};

class DesktopHostTest : public ::testing::Test {
protected:
  DesktopHostTest() {
    state.vault = {"web", 1100, 750, true};
    state.current_route = "/store/pos";
  }

  FakeWindow window;
  FakeLoop loop;
  HostState state;
  std::vector<std::string> opened;
  std::vector<vault::VaultState> saved;
  DesktopHost host{{window, loop, [this](const std::string &url) { opened.push_back(url); },
                    [this](const vault::VaultState &record) { saved.push_back(record); }},
                   state};
};

struct IpcCase {
  const char *text;
  bool start_maximized;
  std::vector<std::string> calls;
  std::vector<vault::VaultState> saved;
  int exits;
  const char *route; // current route afterwards
};

TEST_F(DesktopHostTest, DispatchesEachIpcActionExactlyAsNamed) {
  const vault::VaultState before{"web", 1100, 750, true};
  const std::vector<IpcCase> cases = {
      {R"({"action":"minimize"})", false, {"minimize"}, {}, 0, "/store/pos"},
      {R"({"action":"minimize","payload":"ignored","extra":1})",
       false,
       {"minimize"},
       {},
       0,
       "/store/pos"},
      {R"({"action":"Minimize","payload":null})", false, {}, {}, 0, "/store/pos"},
      {R"({"action":"toggleMaximize"})", false, {"maximize"}, {}, 0, "/store/pos"},
      {R"({"action":"toggleMaximize","payload":null})", true, {"restore"}, {}, 0, "/store/pos"},
      {R"({"action":"drag","payload":{"x":1}})", false, {"drag"}, {}, 0, "/store/pos"},
      {R"({"action":"routeChanged","payload":"/login"})", false, {"frame off"}, {}, 0, "/login"},
      {R"({"action":"routeChanged","payload":"/store/sales"})",
       false,
       {"frame on"},
       {},
       0,
       "/store/sales"},
      {R"({"action":"routeChanged","payload":42})", false, {}, {}, 0, "/store/pos"},
      {R"({"action":"routeChanged"})", false, {}, {}, 0, "/store/pos"},
      {R"({"action":"notifyThemeChange","payload":"csharp"})",
       false,
       {"frame off"},
       {{"csharp", 1100, 750, true}},
       0,
       "/store/pos"},
      {R"({"action":"notifyThemeChange","payload":"Ocean \u00fc"})",
       false,
       {"frame off"},
       {{"Ocean \u00fc", 1100, 750, true}},
       0,
       "/store/pos"},
      {R"({"action":"notifyThemeChange","payload":null})", false, {}, {}, 0, "/store/pos"},
      {R"({"action":"notifyThemeChange","payload":{"theme":"web"}})",
       false,
       {},
       {},
       0,
       "/store/pos"},
      {R"({"action":"close"})", false, {}, {{"web", 1000, 700, false}}, 1, "/store/pos"},
      {R"({"action":"close","payload":null})",
       true,
       {},
       {{"web", 1100, 750, true}},
       1,
       "/store/pos"},
      {R"({"action":"reload"})", false, {}, {}, 0, "/store/pos"},
      {R"({"action":5})", false, {}, {}, 0, "/store/pos"},
      {R"({"payload":"minimize"})", false, {}, {}, 0, "/store/pos"},
      {R"(["minimize"])", false, {}, {}, 0, "/store/pos"},
      {R"("minimize")", false, {}, {}, 0, "/store/pos"},
      {R"({"action":"minimize")", false, {}, {}, 0, "/store/pos"},
      {"", false, {}, {}, 0, "/store/pos"},
  };
  for (const IpcCase &c : cases) {
    SCOPED_TRACE(c.text);
    state.vault = before;
    state.current_route = "/store/pos";
    window.calls.clear();
    window.maximized = c.start_maximized;
    saved.clear();
    loop.exits = 0;

    host.on_host_event(platform::IpcReceived{c.text});

    EXPECT_EQ(window.calls, c.calls);
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(loop.exits, c.exits);
    EXPECT_EQ(state.current_route, c.route);
    if (!c.saved.empty()) {
      EXPECT_EQ(state.vault, c.saved.back());
    }
  }
}

TEST_F(DesktopHostTest, ThemeChangeUsesTheCurrentRouteForTheFrame) {
  state.vault.theme = "csharp";
  host.on_host_event(platform::IpcReceived{R"({"action":"routeChanged","payload":"/login"})"});
  host.on_host_event(platform::IpcReceived{R"({"action":"notifyThemeChange","payload":"web"})"});
  host.on_host_event(platform::IpcReceived{R"({"action":"routeChanged","payload":"/store/pos"})"});
  EXPECT_EQ(window.calls, (std::vector<std::string>{"frame off", "frame off", "frame on"}));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].theme, "web");
}

TEST_F(DesktopHostTest, WindowCloseRequestSavesTheGeometryLikeTheCloseAction) {
  window.size = {1000, 700, 1.0};
  host.on_close_requested();
  EXPECT_EQ(saved, (std::vector<vault::VaultState>{{"web", 1000, 700, false}}));
  EXPECT_EQ(loop.exits, 1);

  window.maximized = true;
  window.size = {2560, 1440, 1.0};
  host.on_close_requested();
  EXPECT_EQ(saved.back(), (vault::VaultState{"web", 1000, 700, true}));
}

TEST_F(DesktopHostTest, ShowsTheWindowAtTheFirstFinishedLoadOnly) {
  host.on_host_event(platform::PageLoadStarted{"http://127.0.0.1:7890/login"});
  EXPECT_EQ(window.calls, (std::vector<std::string>{"frame off"}));
  host.on_host_event(platform::PageLoadFinished{});
  host.on_host_event(platform::PageLoadStarted{"http://127.0.0.1:7890/store/pos"});
  host.on_host_event(platform::PageLoadFinished{});
  EXPECT_EQ(window.calls, (std::vector<std::string>{"frame off", "show", "frame on"}));
}

TEST_F(DesktopHostTest, PageLoadCallbackStoresTheRouteAndPostsInArrivalOrder) {
  const platform::WebViewCallbacks callbacks = host.web_view_callbacks();
  callbacks.page_load(platform::PageLoad::Started, "http://127.0.0.1:7890/login");
  EXPECT_EQ(state.current_route, "http://127.0.0.1:7890/login");
  callbacks.ipc(R"({"action":"minimize"})", "http://127.0.0.1:7890/login");
  callbacks.page_load(platform::PageLoad::Finished, "http://127.0.0.1:7890/store/pos");
  EXPECT_EQ(state.current_route, "http://127.0.0.1:7890/store/pos");

  ASSERT_EQ(loop.posted.size(), 3u);
  EXPECT_EQ(std::get<platform::PageLoadStarted>(loop.posted[0]).url, "http://127.0.0.1:7890/login");
  EXPECT_EQ(std::get<platform::IpcReceived>(loop.posted[1]).text, R"({"action":"minimize"})");
  EXPECT_TRUE(std::holds_alternative<platform::PageLoadFinished>(loop.posted[2]));
  EXPECT_TRUE(window.calls.empty()) << "callbacks must not touch the window";
}

TEST_F(DesktopHostTest, DropsIpcFromDocumentsOfOtherOrigins) {
  const platform::WebViewCallbacks callbacks = host.web_view_callbacks();
  for (const char *page : {"https://example.com/", "http://127.0.0.1:7891/login",
                           "http://localhost:7890/login", "about:blank", ""})
    callbacks.ipc(R"({"action":"close"})", page);
  EXPECT_TRUE(loop.posted.empty());
}

TEST_F(DesktopHostTest, HandsOutsideLinksToTheDesktopAndDeniesThem) {
  const platform::WebViewCallbacks callbacks = host.web_view_callbacks();
  EXPECT_FALSE(callbacks.navigation("mailto:owner@example.com"));
  EXPECT_FALSE(callbacks.navigation("tel:+919800000000"));
  EXPECT_TRUE(callbacks.navigation("http://127.0.0.1:7890/store/pos"));
  EXPECT_TRUE(callbacks.navigation("https://example.com/"));
  callbacks.new_window("https://example.com/receipt");
  callbacks.new_window("javascript:alert(1)");
  EXPECT_EQ(opened, (std::vector<std::string>{"mailto:owner@example.com", "tel:+919800000000",
                                              "https://example.com/receipt"}));
  EXPECT_TRUE(window.calls.empty());
}

} // namespace
} // namespace vesk::host
