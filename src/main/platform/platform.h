// The window, web view and event loop as the host needs them. One backend per platform
// implements this interface; nothing outside a backend sees its toolkit's types.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vesk::platform {

// Print settings as text pairs, as the toolkit's print dialog leaves them; "printer" names the
// printer.
using PrintSettings = std::map<std::string, std::string>;

// The paper of one print and the margins inside it, in millimetres.
struct Paper {
  double width_mm = 0;
  double height_mm = 0;
  double top_mm = 0;
  double right_mm = 0;
  double bottom_mm = 0;
  double left_mm = 0;

  bool operator==(const Paper &) const = default;
};

struct PrintJob {
  std::string title; // of the print dialog
  Paper paper;
  PrintSettings settings; // printed with; preselected when the dialog shows
  bool show_dialog = false;
  std::string notice; // shown above the dialog's printer list when not empty

  bool operator==(const PrintJob &) const = default;
};

enum class PrintOutcome { Printed, Cancelled, PrinterMissing, Failed };

// How a print job ended.
struct PrintFinished {
  PrintOutcome outcome = PrintOutcome::Printed;
  PrintSettings settings; // what the job printed with: the dialog's choice when it showed
  std::string error;      // the toolkit's reason for PrinterMissing and Failed
};

// What web view callbacks and print jobs post into the event loop; handled in arrival order.
struct IpcReceived {
  std::string text;
};
struct PageLoadStarted {
  std::string url;
};
struct PageLoadFinished {};
using HostEvent = std::variant<IpcReceived, PageLoadStarted, PageLoadFinished, PrintFinished>;

struct LogicalSize {
  double width = 0;
  double height = 0;
};

struct WindowAttributes {
  std::string title;
  LogicalSize inner_size;
  LogicalSize min_inner_size;
  bool maximized = false;
  bool native_frame = false;
  std::string_view icon_png; // empty or undecodable: no icon of our own
};

struct ClientSize {
  double physical_width = 0;
  double physical_height = 0;
  double scale_factor = 1.0; // DPI / 96
};

// Window operations; called on the UI thread only. Failures are ignored.
class Window {
public:
  virtual ~Window() = default;
  virtual void show_and_focus() = 0;
  virtual void set_native_frame(bool on) = 0;
  virtual void minimize() = 0;
  virtual void set_maximized(bool maximized) = 0;
  virtual bool is_maximized() const = 0;
  virtual ClientSize client_size() const = 0;
  // Starts moving the window as if its caption were dragged with the left mouse button.
  virtual void begin_move_drag() = 0;
};

// Prints the page the web view shows; called on the UI thread only.
class PagePrinter {
public:
  virtual ~PagePrinter() = default;
  // Shows the print dialog first when the job asks for it, then prints the current page on the
  // job's paper; posts exactly one PrintFinished into the event loop when done.
  virtual void print_page(const PrintJob &job) = 0;
};

// The host's answers to the page's requests; called on the UI thread only. Each text reaches the
// page's window as a "vesk-host-message" event whose detail is the text; a page that is gone
// misses it.
class PageChannel {
public:
  virtual ~PageChannel() = default;
  virtual void send_to_page(const std::string &text) = 0;
};

// What the event loop hands to the host, on the UI thread.
class EventHandler {
public:
  virtual ~EventHandler() = default;
  virtual void on_close_requested() = 0;
  virtual void on_host_event(const HostEvent &event) = 0;
};

class EventLoop {
public:
  virtual ~EventLoop() = default;
  // Safe from any thread.
  virtual void post(HostEvent event) = 0;
  // Makes run() return once the current event has been handled.
  virtual void exit() = 0;
};

enum class PageLoad { Started, Finished };

// Web view callbacks; all run on the UI thread and must not touch the window.
struct WebViewCallbacks {
  // A message posted by the page's window.ipc, with the URL of the document that holds it.
  std::function<void(std::string text, std::string page_url)> ipc;
  std::function<void(PageLoad kind, std::string url)> page_load;
  // Every top-level navigation: true allows it.
  std::function<bool(const std::string &url)> navigation;
  // Every request for a new window; the backend always denies the window itself.
  std::function<void(const std::string &url)> new_window;
};

struct Rgba {
  uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

struct WebViewSettings {
  std::filesystem::path data_folder;
  std::string url;
  Rgba background;
  // Runs in the main frame at the creation of every document, before the page's scripts,
  // after the backend has defined window.ipc.
  std::string init_script;
};

// A desktop window that owns the event loop and fills its client area with one web view.
class Desktop : public Window, public EventLoop, public PagePrinter, public PageChannel {
public:
  // Builds the web view and starts loading settings.url; an error text on failure.
  virtual std::optional<std::string> create_web_view(const WebViewSettings &settings,
                                                     WebViewCallbacks callbacks) = 0;
  // Runs the event loop on the calling (main) thread until exit().
  virtual void run(EventHandler &handler) = 0;
};

// Creates the event loop on the calling thread and the hidden window; on failure returns
// nullptr and sets `error` to the system's description.
std::unique_ptr<Desktop> create_desktop(const WindowAttributes &attributes, std::string &error);

// Hands the URL, as one argument, to the desktop's default handler for its scheme; never
// through a shell, never waiting; failures are ignored.
void open_external(const std::string &url);

} // namespace vesk::platform
