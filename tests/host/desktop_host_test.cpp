/*
 * Drives DesktopHost with fakes for the window, event loop, printer, page and autostart, and
 * checks what it does to them and to the state it shares with the test. Events mostly go straight
 * into on_host_event; the callback tests instead check what the web view callbacks post to the
 * loop, store or open. No fake calls the host back, so a test has to deliver follow-up events
 * itself, such as the outcome of a print. The printing tests build on the same fixture.
 */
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
  // 1500 by 1050 pixels at scale 1.5 is 1000 by 700 in logical units, the size the close action is
  // expected to save.
  platform::ClientSize size{1500, 1050, 1.5};
  std::vector<std::string> calls;

  void show_and_focus() override { calls.push_back("show"); }
  void set_native_frame(bool on) override { calls.push_back(on ? "frame on" : "frame off"); }
  void minimize() override { calls.push_back("minimize"); }
  // Only records the call and leaves `maximized` as it is, so a test sets that flag itself to say
  // which state the host finds.
  void set_maximized(bool value) override { calls.push_back(value ? "maximize" : "restore"); }
  bool is_maximized() const override { return maximized; }
  platform::ClientSize client_size() const override { return size; }
  void begin_move_drag() override { calls.push_back("drag"); }
};

// Keeps posted events instead of delivering them, so a test can tell what a callback posts from
// what the host does when the event arrives.
class FakeLoop final : public platform::EventLoop {
public:
  std::vector<HostEvent> posted;
  int exits = 0;

  void post(HostEvent event) override { posted.push_back(std::move(event)); }
  void exit() override { ++exits; }
};

// Takes the job and reports nothing. Until the test sends a PrintFinished, the host regards the
// print as running.
class FakePrinter final : public platform::PagePrinter {
public:
  std::vector<platform::PrintJob> jobs;

  void print_page(const platform::PrintJob &job) override { jobs.push_back(job); }
};

class FakePage final : public platform::PageChannel {
public:
  std::vector<std::string> sent;

  void send_to_page(const std::string &text) override { sent.push_back(text); }
};

// Opening at login as a flag, with a failure to play on demand.
class FakeAutostart final : public Autostart {
public:
  bool on = false;
  std::optional<std::string> failure;
  std::vector<bool> changes;

  bool enabled() const override { return on; }
  // A failure leaves `on` untouched, so enabled() goes on reporting the old value, while `changes`
  // still shows the attempt.
  std::optional<std::string> set_enabled(bool enabled) override {
    changes.push_back(enabled);
    if (failure)
      return failure;
    on = enabled;
    return std::nullopt;
  }
};

// The host works on `state` itself, not a copy: tests change it between events and read the result
// from it. `host` is declared last because it is built from the members above it, which must also
// outlive it.
class DesktopHostTest : public ::testing::Test {
protected:
  DesktopHostTest() {
    state.vault = {"web", 1100, 750, true};
    state.current_route = "/store/pos";
  }

  FakeWindow window;
  FakeLoop loop;
  FakePrinter printer;
  FakePage page;
  FakeAutostart autostart;
  HostState state;
  std::vector<std::string> opened;
  std::vector<vault::VaultState> saved;
  DesktopHost host{{window, loop, printer, page, autostart,
                    [this](const std::string &url) { opened.push_back(url); },
                    [this](const vault::VaultState &record) { saved.push_back(record); }},
                   state};
};

// One message, the maximized flag it meets, and everything expected afterwards. Empty lists and
// zero exits mean the message must have no such effect.
struct IpcCase {
  const char *text;
  bool start_maximized;
  std::vector<std::string> calls;
  std::vector<vault::VaultState> saved;
  int exits;
  const char *route; // current route afterwards
};

// Action names are case sensitive, extra fields are ignored, and a missing payload or one of the
// wrong type makes routeChanged and notifyThemeChange do nothing. The native frame is on for the
// web theme on a store page, and off at /login or with the other themes tried here. Closing a
// normal window saves 1500 / 1.5 = 1000 by 1050 / 1.5 = 700; closing a maximized one keeps the old
// 1100 by 750, so that restoring it later has a sensible size.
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
    // All cases share one host, so whatever an earlier message may have changed is put back first.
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
    // A saved record must match the state in memory, or the next save would bring old values back.
    if (!c.saved.empty()) {
      EXPECT_EQ(state.vault, c.saved.back());
    }
  }
}

// The frame depends on theme and route together. The switch to web happens on /login, where the
// frame stays off, and only the move to /store/pos turns it on. Route changes are not saved, so
// the theme change accounts for the single record.
TEST_F(DesktopHostTest, ThemeChangeUsesTheCurrentRouteForTheFrame) {
  state.vault.theme = "csharp";
  host.on_host_event(platform::IpcReceived{R"({"action":"routeChanged","payload":"/login"})"});
  host.on_host_event(platform::IpcReceived{R"({"action":"notifyThemeChange","payload":"web"})"});
  host.on_host_event(platform::IpcReceived{R"({"action":"routeChanged","payload":"/store/pos"})"});
  EXPECT_EQ(window.calls, (std::vector<std::string>{"frame off", "frame off", "frame on"}));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].theme, "web");
}

// The first close replaces 1100 by 750 with 1000 by 700 and clears the maximized flag. The second
// finds a maximized window of 2560 by 1440 and must not save that size: it keeps 1000 by 700 and
// sets only the flag.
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

// The window stays hidden until there is a page to show, and the frame is set before that, when
// the load starts. The second finished load must not show it again, which would pull the focus
// back on every navigation.
TEST_F(DesktopHostTest, ShowsTheWindowAtTheFirstFinishedLoadOnly) {
  host.on_host_event(platform::PageLoadStarted{"http://127.0.0.1:7890/login"});
  EXPECT_EQ(window.calls, (std::vector<std::string>{"frame off"}));
  host.on_host_event(platform::PageLoadFinished{});
  host.on_host_event(platform::PageLoadStarted{"http://127.0.0.1:7890/store/pos"});
  host.on_host_event(platform::PageLoadFinished{});
  EXPECT_EQ(window.calls, (std::vector<std::string>{"frame off", "show", "frame on"}));
}

// The callback stores the route at once, for a started and a finished load alike, while work on
// the window waits for the posted event. Here the route is a full URL, whereas routeChanged sends
// a bare path; the frame rule has to cope with both.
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

// The second argument is the address of the document that sent the message. Scheme, host and port
// must all match the app's own: port 7891 differs, and so does the name localhost, even though it
// usually means the same machine. The message is dropped before it reaches the loop.
TEST_F(DesktopHostTest, DropsIpcFromDocumentsOfOtherOrigins) {
  const platform::WebViewCallbacks callbacks = host.web_view_callbacks();
  for (const char *page : {"https://example.com/", "http://127.0.0.1:7891/login",
                           "http://localhost:7890/login", "about:blank", ""})
    callbacks.ipc(R"({"action":"close"})", page);
  EXPECT_TRUE(loop.posted.empty());
}

// An answer carries the id of its request and the value enabled() gives afterwards, not the value
// asked for. Request 4 asks for on, fails, and is told false together with the error. Without a
// numeric id there is no answer and no change, and a non-boolean `enabled` is ignored even with a
// valid id. JSON text has to be UTF-8, so the stray byte 0xFF in an error is replaced by U+FFFD,
// the bytes EF BF BD.
TEST_F(DesktopHostTest, AnswersEveryAutostartRequestWithWhatHoldsAfterwards) {
  struct Case {
    const char *name;
    const char *text;
    bool on_before;
    std::optional<std::string> failure;
    std::vector<bool> changes;
    const char *answer; // nullptr: no answer
  };
  const std::vector<Case> cases = {
      {"asks",
       R"({"action":"autostart","payload":{"id":1}})",
       true,
       {},
       {},
       R"({"id":1,"payload":{"enabled":true}})"},
      {"switches on",
       R"({"action":"autostart","payload":{"id":2,"enabled":true}})",
       false,
       {},
       {true},
       R"({"id":2,"payload":{"enabled":true}})"},
      {"switches off",
       R"({"action":"autostart","payload":{"id":3,"enabled":false}})",
       true,
       {},
       {false},
       R"({"id":3,"payload":{"enabled":false}})"},
      {"switch fails",
       R"({"action":"autostart","payload":{"id":4,"enabled":true}})",
       false,
       "Could not write",
       {true},
       R"({"id":4,"payload":{"enabled":false,"error":"Could not write"}})"},
      {"error with bytes that are not UTF-8",
       R"({"action":"autostart","payload":{"id":5,"enabled":false}})",
       true,
       "Could not remove /home/\xff",
       {false},
       R"({"id":5,"payload":{"enabled":true,"error":"Could not remove /home/)"
       "\xEF\xBF\xBD"
       R"("}})"},
      {"no id", R"({"action":"autostart","payload":{"enabled":true}})", false, {}, {}, nullptr},
      {"id not a number",
       R"({"action":"autostart","payload":{"id":"1","enabled":true}})",
       false,
       {},
       {},
       nullptr},
      {"enabled not a boolean",
       R"({"action":"autostart","payload":{"id":6,"enabled":1}})",
       false,
       {},
       {},
       nullptr},
      {"no payload", R"({"action":"autostart"})", false, {}, {}, nullptr},
      {"other letter case", R"({"action":"Autostart","payload":{"id":7}})", false, {}, {}, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    autostart.on = c.on_before;
    autostart.failure = c.failure;
    autostart.changes.clear();
    page.sent.clear();

    host.on_host_event(platform::IpcReceived{c.text});

    EXPECT_EQ(autostart.changes, c.changes);
    if (c.answer) {
      ASSERT_EQ(page.sent.size(), 1u);
      EXPECT_EQ(page.sent[0], c.answer);
    } else {
      // The streamed message is evaluated only when the check fails, and then sent[0] exists.
      EXPECT_TRUE(page.sent.empty()) << page.sent[0];
    }
  }
  EXPECT_TRUE(window.calls.empty());
  EXPECT_TRUE(saved.empty()) << "opening at login is no part of the state file";
}

// A false result stops the web view from following the link. The mail and phone links are stopped
// and passed to the desktop, while the https page may load in place. A new window is never
// reported back as a result: its https address goes to the desktop and the javascript one is
// dropped.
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

namespace vesk::host {
namespace {

using platform::PrintFinished;
using platform::PrintJob;
using platform::PrintOutcome;
using platform::PrintSettings;

const std::string kRollPrint =
    R"({"action":"print","payload":{"format":"thermal","width_mm":80,"height_mm":143}})";
const std::string kRollPrintWithDialog =
    R"({"action":"print","payload":{"format":"thermal","width_mm":80,"height_mm":143,"dialog":true}})";
// Only the top and bottom margins are given; the expected paper has zero for the other two.
const std::string kInvoicePrint =
    R"({"action":"print","payload":{"format":"tally_half_a4","width_mm":210,"height_mm":148.5,)"
    R"("margins_mm":{"top":5,"bottom":5}}})";
const platform::Paper kRollPaper{80, 143, 0, 0, 0, 0};
// What should be left to remember from the dialog's answer: the printer and the number of copies.
const PrintSettings kFrontCounter{{"printer", "Front Counter"}, {"n-copies", "1"}};

// Sends page messages with `ipc` and plays the printer's side with `finish`, so a test decides
// when a print ends and how.
class HostPrintingTest : public DesktopHostTest {
protected:
  void ipc(const std::string &text) { host.on_host_event(platform::IpcReceived{text}); }
  void finish(PrintOutcome outcome, PrintSettings settings = {}, std::string error = "") {
    host.on_host_event(PrintFinished{outcome, std::move(settings), std::move(error)});
  }
};

// With nothing remembered, the job has empty settings and show_dialog set. Of the five settings
// that come back, two are kept; a remembered page range, for example, would cut down every later
// print. The second job then carries those two and needs no dialog.
TEST_F(HostPrintingTest, FirstPrintOfAFormatAsksForAPrinterAndLaterPrintsGoStraightToIt) {
  ipc(kRollPrint);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0], (PrintJob{"Print Receipt", kRollPaper, {}, true, ""}));

  // The dialog's paper and page range belong to this print only.
  finish(PrintOutcome::Printed, {{"printer", "Front Counter"},
                                 {"n-copies", "1"},
                                 {"paper-width", "80"},
                                 {"page-ranges", "0-0"},
                                 {"orientation", "portrait"}});
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].printers,
            (std::map<std::string, vault::PrinterSettings>{{"thermal", kFrontCounter}}));
  EXPECT_EQ(saved[0].theme, "web") << "the rest of the record is saved as it was";

  ipc(kRollPrint);
  ASSERT_EQ(printer.jobs.size(), 2u);
  EXPECT_EQ(printer.jobs[1], (PrintJob{"Print Receipt", kRollPaper, kFrontCounter, false, ""}));
  finish(PrintOutcome::Printed, kFrontCounter);
  EXPECT_EQ(saved.size(), 1u) << "a silent print changes nothing in the state file";
}

// The remembered receipt printer must not be used for the invoice, so its first print opens the
// dialog with nothing preselected. The answer adds a second entry and leaves the first alone.
TEST_F(HostPrintingTest, EachFormatHasItsOwnPrinter) {
  state.vault.printers = {{"thermal", kFrontCounter}};
  ipc(kInvoicePrint);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0],
            (PrintJob{"Print Tax Invoice", {210, 148.5, 5, 0, 5, 0}, {}, true, ""}));
  finish(PrintOutcome::Printed, {{"printer", "Office Laser"}});
  EXPECT_EQ(state.vault.printers,
            (std::map<std::string, vault::PrinterSettings>{
                {"thermal", kFrontCounter}, {"tally_half_a4", {{"printer", "Office Laser"}}}}));
}

TEST_F(HostPrintingTest, AskedForTheDialogItPreselectsTheRememberedPrinterAndKeepsTheNewChoice) {
  state.vault.printers = {{"thermal", kFrontCounter}};
  ipc(kRollPrintWithDialog);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0], (PrintJob{"Print Receipt", kRollPaper, kFrontCounter, true, ""}));
  finish(PrintOutcome::Printed, {{"printer", "Back Counter"}});
  // The new answer replaces the old settings as a whole: it names no number of copies, so the
  // earlier n-copies is gone.
  EXPECT_EQ(state.vault.printers.at("thermal"), (PrintSettings{{"printer", "Back Counter"}}));
  ASSERT_EQ(saved.size(), 1u);
}

// Cancelling also ends the running print; otherwise the second request would be dropped and no
// second job would appear.
TEST_F(HostPrintingTest, CancelledDialogRemembersNothing) {
  ipc(kRollPrint);
  finish(PrintOutcome::Cancelled);
  EXPECT_TRUE(saved.empty());
  ipc(kRollPrint);
  ASSERT_EQ(printer.jobs.size(), 2u);
  EXPECT_TRUE(printer.jobs[1].show_dialog) << "still no printer for the roll";
}

// After a failed silent print the host starts a second job by itself, with the dialog open, the
// old settings preselected and the reason as its notice. The reported error text appears only for
// Failed; a missing printer has its own wording. Nothing is saved until the second job has
// printed, and then the new choice takes the old one's place.
TEST_F(HostPrintingTest, PrintThatDidNotGoOutFallsBackToTheDialogWithTheReason) {
  struct Case {
    PrintOutcome outcome;
    const char *error;
    const char *notice;
  };
  const std::vector<Case> cases = {
      {PrintOutcome::PrinterMissing, "Printer not found",
       "The printer \u201cFront Counter\u201d is no longer available. Choose a printer for "
       "receipts; it will be used without asking from now on."},
      {PrintOutcome::Failed, "Out of paper",
       "Printing to \u201cFront Counter\u201d failed (Out of paper). Choose a printer for "
       "receipts; it will be used without asking from now on."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.error);
    state.vault.printers = {{"thermal", kFrontCounter}};
    printer.jobs.clear();
    saved.clear();

    ipc(kRollPrint);
    finish(c.outcome, kFrontCounter, c.error);
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[1],
              (PrintJob{"Print Receipt", kRollPaper, kFrontCounter, true, c.notice}));
    EXPECT_TRUE(saved.empty());

    finish(PrintOutcome::Printed, {{"printer", "Print to File"}});
    EXPECT_EQ(state.vault.printers.at("thermal"), (PrintSettings{{"printer", "Print to File"}}));
    EXPECT_EQ(saved.size(), 1u);
  }
}

// Requests that arrive during a print are dropped, not queued: after the cancel there is still
// just one job.
TEST_F(HostPrintingTest, OnePrintAtATimeAndNothingForMalformedRequests) {
  ipc(kRollPrint);
  ipc(kRollPrint); // while the dialog of the first is open
  ipc(R"({"action":"print","payload":{"format":"a4","width_mm":210,"height_mm":297}})");
  EXPECT_EQ(printer.jobs.size(), 1u);
  finish(PrintOutcome::Cancelled);
  ipc(R"({"action":"print","payload":"thermal"})");
  ipc(R"({"action":"print"})");
  ipc(R"({"action":"Print","payload":{"format":"thermal","width_mm":80,"height_mm":143}})");
  EXPECT_EQ(printer.jobs.size(), 1u);
  // Without a running print there is no format to file these settings under, so the late result
  // must not reach the saved state.
  finish(PrintOutcome::Printed, kFrontCounter); // no print of ours is running: ignored
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(window.calls.empty());
}

} // namespace
} // namespace vesk::host
