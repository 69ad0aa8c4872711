// The desktop window on Linux: GTK 3 for the window and event loop, WebKitGTK 4.1 for the
// web view, GIO for handing links to the desktop.
#include <algorithm>
#include <deque>
#include <mutex>

#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "gtk_webkit_print.h"
#include "platform.h"

namespace vesk::platform {

// The page's window.ipc (source: gtk_webkit_ipc.js) and its relay to the message handler in
// the host's isolated world (source: gtk_webkit_ipc_relay.js).
std::string_view ipc_channel_script();
std::string_view ipc_relay_script();

namespace {

// Also the detail of the script-message-received::ipc signal in create_web_view; the two must stay
// equal or messages from the relay reach no callback.
constexpr const char *kIpcHandlerName = "ipc";
// Page scripts never see this world, so they cannot call the host's handler directly.
constexpr const char *kHostWorld = "vesk-host";
// Body of the function that hands one host message to the page.
constexpr const char *kDeliverToPage =
    "window.dispatchEvent(new CustomEvent('vesk-host-message', {detail: text}));";
// X11 cannot size a window beyond this; larger stored sizes come from a damaged file.
constexpr double kMaxWindowSide = 32767;

// Converts a logical length to the whole pixels GTK takes, dropping the fraction. With a minimum
// of 960, a stored 800 becomes 960, 1200.7 becomes 1200 and 50000 becomes 32767.
int window_side(double logical, double minimum) {
  return static_cast<int>(std::clamp(logical, minimum, kMaxWindowSide));
}

// Decodes the PNG in memory and sets it as the window icon. An empty or undecodable image leaves
// the window without one, which does not stop the start.
void set_icon(GtkWindow *window, std::string_view png) {
  if (png.empty())
    return;
  GdkPixbufLoader *loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader)
    return;
  const bool decoded = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar *>(png.data()),
                                               png.size(), nullptr) &&
                       gdk_pixbuf_loader_close(loader, nullptr);
  if (decoded) {
    // The loader owns this pixbuf and the window takes its own reference, so the loader can be
    // released below while the icon stays in use.
    if (GdkPixbuf *pixbuf = gdk_pixbuf_loader_get_pixbuf(loader))
      gtk_window_set_icon(window, pixbuf);
  } else {
    // A loader has to be closed before its last reference goes, even when the write failed
    // halfway.
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

// Runs `source` at the start of every top-level document, in `world` (nullptr: the page's).
void add_top_frame_script(WebKitUserContentManager *content, const std::string &source,
                          const char *world) {
  const auto frames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
  const auto time = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
  WebKitUserScript *script =
      world
          ? webkit_user_script_new_for_world(source.c_str(), frames, time, world, nullptr, nullptr)
          : webkit_user_script_new(source.c_str(), frames, time, nullptr, nullptr);
  // The content manager keeps its own reference to the script, so ours is dropped right after.
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

std::string request_uri(WebKitNavigationAction *action) {
  const gchar *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri ? uri : "";
}

// Window, event loop, printer and page channel in one object, living on the GTK thread. GTK and
// WebKit signals arrive in the static functions below, which get the object back from their data
// pointer and call either callbacks_ or handler_. Work for the host goes through post() and
// drain_queue(), so it runs from the main loop rather than inside a WebKit signal.
class GtkWebKitDesktop final : public Desktop {
public:
  explicit GtkWebKitDesktop(const WindowAttributes &attributes) {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, attributes.title.c_str());
    const double min_width = attributes.min_inner_size.width;
    const double min_height = attributes.min_inner_size.height;
    GdkGeometry hints{};
    hints.min_width = window_side(min_width, 1);
    hints.min_height = window_side(min_height, 1);
    // The minimum goes in as a geometry hint for later resizing by the user; the default size
    // below is clamped to the same minimum, so a smaller stored size is raised before the window
    // first appears.
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_default_size(window_, window_side(attributes.inner_size.width, min_width),
                                window_side(attributes.inner_size.height, min_height));
    gtk_window_set_decorated(window_, attributes.native_frame);
    // The default size set above stays the size the window returns to when it is unmaximized.
    // Nothing is shown yet; show_and_focus() does that.
    if (attributes.maximized)
      gtk_window_maximize(window_);
    set_icon(window_, attributes.icon_png);
    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete_event), this);
  }

  // Destroying the toplevel also destroys the web view it contains, so web_view_ needs no release
  // of its own.
  ~GtkWebKitDesktop() override { gtk_widget_destroy(GTK_WIDGET(window_)); }

  // Builds the view from the inside out: storage, context, scripts and message handler, then the
  // widget, its signals and finally the first load. Returns the reason when a step fails, nullopt
  // once loading has begun. It must run before run(), as the window is shown in answer to the page
  // load events.
  std::optional<std::string> create_web_view(const WebViewSettings &settings,
                                             WebViewCallbacks callbacks) override {
    callbacks_ = std::move(callbacks);
    const std::string data_folder = settings.data_folder.string();
    const std::string cache_folder = (settings.data_folder / "Cache").string();
    const std::string cookie_file = (settings.data_folder / "Cookies").string();
    WebKitWebsiteDataManager *data_manager =
        webkit_website_data_manager_new("base-data-directory", data_folder.c_str(),
                                        "base-cache-directory", cache_folder.c_str(), nullptr);
    WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(data_manager);
    // The context holds its own reference to the data manager, so ours can go even before the
    // context is checked.
    g_object_unref(data_manager);
    if (!context)
      return "the web context could not be created";
    webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context),
                                                 cookie_file.c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    WebKitUserContentManager *content = webkit_user_content_manager_new();
    // Connected before the handler is registered, so that no message can arrive without a
    // listener.
    g_signal_connect(content, "script-message-received::ipc", G_CALLBACK(on_script_message), this);
    if (!webkit_user_content_manager_register_script_message_handler_in_world(
            content, kIpcHandlerName, kHostWorld)) {
      g_object_unref(content);
      g_object_unref(context);
      return "the IPC message handler could not be registered";
    }
    add_top_frame_script(content, std::string(ipc_relay_script()), kHostWorld);
    // Joined into one script so that the channel's code runs before init_script, which may then
    // rely on window.ipc. A null world places it among the page's own scripts, while the relay
    // above runs in the host's world.
    add_top_frame_script(content, std::string(ipc_channel_script()) + settings.init_script,
                         nullptr);

    GtkWidget *view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", content, nullptr));
    // The view took references to both through its construction properties; from here they live as
    // long as it does.
    g_object_unref(content);
    g_object_unref(context);
    if (!view)
      return "the web view could not be created";
    web_view_ = WEBKIT_WEB_VIEW(view);

    // Script calls to window.open reach the new-window rule instead of a popup blocker.
    webkit_settings_set_javascript_can_open_windows_automatically(
        webkit_web_view_get_settings(web_view_), TRUE);
    // Colour bytes from 0 to 255 become fractions from 0 to 1: 248 gives about 0.973, and an alpha
    // of 255 gives 1.0, fully opaque.
    const Rgba &bg = settings.background;
    const GdkRGBA background{bg.red / 255.0, bg.green / 255.0, bg.blue / 255.0, bg.alpha / 255.0};
    webkit_web_view_set_background_color(web_view_, &background);

    g_signal_connect(web_view_, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(web_view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(web_view_, "create", G_CALLBACK(on_create), this);
    // The new widget's reference is floating; the container takes it over and owns the view from
    // here on.
    gtk_container_add(GTK_CONTAINER(window_), view);
    gtk_widget_show(view);
    // Loading comes last: the signals are connected by now, so the first page's load events and
    // policy decisions reach the callbacks.
    webkit_web_view_load_uri(web_view_, settings.url.c_str());
    return std::nullopt;
  }

  // Blocks in the GTK main loop until exit(). handler_ is set just for that time; events posted
  // earlier wait in the queue, because the idle source that drains it needs a running loop.
  void run(EventHandler &handler) override {
    handler_ = &handler;
    gtk_main();
    handler_ = nullptr;
  }

  // May be called from any thread: the lock guards the queue, and GLib accepts new sources from
  // other threads. The flag keeps one drain pending at most. If three events arrive before the
  // loop turns, the first schedules the drain and the other two are just appended; the one drain
  // then delivers them in order.
  void post(HostEvent event) override {
    bool schedule = false;
    {
      std::lock_guard lock(queue_mutex_);
      queue_.push_back(std::move(event));
      schedule = !drain_scheduled_;
      drain_scheduled_ = true;
    }
    if (schedule)
      g_idle_add_full(G_PRIORITY_DEFAULT, drain_queue, this, nullptr);
  }

  void exit() override {
    // Makes drain_queue() stop after the event being handled, so nothing still queued reaches the
    // host once it has saved its state.
    exiting_ = true;
    gtk_main_quit();
  }

  void show_and_focus() override {
    // The window must be shown first: its GdkWindow, needed below for the server time, exists only
    // once the widget is realized. Without an X11 surface GDK_CURRENT_TIME stands in.
    gtk_widget_show(GTK_WIDGET(window_));
    // The X server's current time marks the request as the user's own, so the window
    // manager's focus-stealing prevention still brings the window to the front.
    GdkWindow *surface = gtk_widget_get_window(GTK_WIDGET(window_));
    const guint32 time =
        surface && GDK_IS_X11_WINDOW(surface) ? gdk_x11_get_server_time(surface) : GDK_CURRENT_TIME;
    gtk_window_present_with_time(window_, time);
  }
  void set_native_frame(bool on) override { gtk_window_set_decorated(window_, on); }
  void minimize() override { gtk_window_iconify(window_); }
  void set_maximized(bool maximized) override {
    if (maximized)
      gtk_window_maximize(window_);
    else
      gtk_window_unmaximize(window_);
  }
  bool is_maximized() const override { return gtk_window_is_maximized(window_); }

  // GTK reports logical pixels, the caller expects physical ones plus the scale: 1280 by 800 at
  // scale 2 gives 2560, 1600 and 2. The web view is measured when there is one, as a window's own
  // allocation can include decorations drawn by GTK.
  ClientSize client_size() const override {
    GtkWidget *area = web_view_ ? GTK_WIDGET(web_view_) : GTK_WIDGET(window_);
    const double scale = gtk_widget_get_scale_factor(area);
    return {gtk_widget_get_allocated_width(area) * scale,
            gtk_widget_get_allocated_height(area) * scale, scale};
  }

  // The outcome comes back as a PrintFinished event, even when printing cannot start. DesktopHost
  // may start another print while handling a result, and the queue keeps that from calling back
  // into it recursively.
  void print_page(const PrintJob &job) override {
    if (!web_view_) {
      post(PrintFinished{PrintOutcome::Failed, job.settings, "the web view is not ready"});
      return;
    }
    print_web_view(window_, web_view_, job,
                   [this](PrintFinished result) { post(std::move(result)); });
  }

  // Dispatched from the host's isolated world: page scripts cannot disturb the dispatch, and the
  // text travels as an argument, never as script source.
  void send_to_page(const std::string &text) override {
    if (!web_view_)
      return;
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    // The key becomes the variable named text in kDeliverToPage. A GVariant string must be valid
    // UTF-8, which the caller has to ensure; answer_autostart() does so by replacing bad bytes.
    g_variant_dict_insert(&arguments, "text", "s", text.c_str());
    // The -1 marks the script body as null-terminated. The dictionary's floating reference is
    // taken over by the call, so nothing is freed here, and without a callback the script's result
    // is not waited for.
    webkit_web_view_call_async_javascript_function(web_view_, kDeliverToPage, -1,
                                                   g_variant_dict_end(&arguments), kHostWorld,
                                                   nullptr, nullptr, nullptr, nullptr);
  }

  void begin_move_drag() override {
    GdkSeat *seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window_)));
    GdkDevice *pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
      return;
    // The request comes from a page message, not from a GDK button event, so the pointer's root
    // coordinates are asked for here. The window manager then moves the window as if the primary
    // button had been pressed at that point.
    gint x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(window_, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
  }

private:
  // Runs on the GTK thread and delivers events until the queue is empty or the host is exiting,
  // including those posted meanwhile.
  static gboolean drain_queue(gpointer data) {
    auto *self = static_cast<GtkWebKitDesktop *>(data);
    for (;;) {
      HostEvent event;
      {
        std::lock_guard lock(self->queue_mutex_);
        if (self->queue_.empty() || self->exiting_) {
          // Cleared under the same lock that found the queue empty: a post() just after this sees
          // false and schedules a new drain, so its event is not left waiting.
          self->drain_scheduled_ = false;
          return G_SOURCE_REMOVE;
        }
        event = std::move(self->queue_.front());
        self->queue_.pop_front();
      }
      // Called with the lock released, because a handler may itself call post(), and locking this
      // mutex twice on one thread would deadlock.
      if (self->handler_)
        self->handler_->on_host_event(event);
    }
  }

  static gboolean on_delete_event(GtkWidget *, GdkEvent *, gpointer data) {
    auto *self = static_cast<GtkWebKitDesktop *>(data);
    if (self->handler_)
      self->handler_->on_close_requested();
    // TRUE also keeps GTK from destroying the window, whose size the host still has to read.
    return TRUE; // the host decides when the window goes away
  }

  static void on_script_message(WebKitUserContentManager *, WebKitJavascriptResult *result,
                                gpointer data) {
    auto *self = static_cast<GtkWebKitDesktop *>(data);
    JSCValue *value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value) || !self->callbacks_.ipc)
      return;
    gchar *text = jsc_value_to_string(value);
    // The address is taken from the view, not from the message text; the ipc callback uses it to
    // drop messages from pages of other origins.
    const gchar *page_url = webkit_web_view_get_uri(self->web_view_);
    self->callbacks_.ipc(text ? text : "", page_url ? page_url : "");
    g_free(text);
  }

  // Committed is reported as the start because the address is then settled, after any redirects.
  // WebKit also emits the finished event after a failed load, so the host's hidden window appears
  // in that case too.
  static void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer data) {
    auto *self = static_cast<GtkWebKitDesktop *>(data);
    if (!self->callbacks_.page_load)
      return;
    const gchar *uri = webkit_web_view_get_uri(view);
    if (event == WEBKIT_LOAD_COMMITTED)
      self->callbacks_.page_load(PageLoad::Started, uri ? uri : "");
    else if (event == WEBKIT_LOAD_FINISHED)
      self->callbacks_.page_load(PageLoad::Finished, uri ? uri : "");
  }

  // Returning TRUE means the decision was made here, FALSE leaves it to WebKit's default.
  // Responses go to the default; the other two types both carry a navigation action, which the
  // cast below depends on.
  static gboolean on_decide_policy(WebKitWebView *, WebKitPolicyDecision *decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
    auto *self = static_cast<GtkWebKitDesktop *>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
      return FALSE;
    WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = request_uri(action);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      if (self->callbacks_.new_window)
        self->callbacks_.new_window(uri);
      // Ignored whatever the callback did with the address: the program has one window, and a link
      // either goes to the desktop or opens nowhere.
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (self->callbacks_.navigation && !self->callbacks_.navigation(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  // window.open and target links that were not stopped by the policy above.
  static GtkWidget *on_create(WebKitWebView *, WebKitNavigationAction *action, gpointer data) {
    auto *self = static_cast<GtkWebKitDesktop *>(data);
    if (self->callbacks_.new_window)
      self->callbacks_.new_window(request_uri(action));
    // Null tells WebKit that no new view was made, so the request ends here.
    return nullptr;
  }

  GtkWindow *window_ = nullptr;
  WebKitWebView *web_view_ = nullptr;
  WebViewCallbacks callbacks_;
  // Null outside run(); the signal handlers and drain_queue() check it before use.
  EventHandler *handler_ = nullptr;

  std::mutex queue_mutex_;
  std::deque<HostEvent> queue_;  // guarded by queue_mutex_
  // True from the post() that adds the idle source until drain_queue() returns.
  bool drain_scheduled_ = false; // guarded by queue_mutex_
  bool exiting_ = false;         // UI thread only
};

} // namespace

std::unique_ptr<Desktop> create_desktop(const WindowAttributes &attributes, std::string &error) {
  // The window's WM_CLASS ("vesk", "Vesk") and Wayland app id ("vesk") are what the installed
  // vesk.desktop names in StartupWMClass, so launchers group the window under its entry. Set
  // explicitly: without argv GTK has no program name to derive them from.
  g_set_prgname("vesk");
  gdk_set_program_class("Vesk");
  // Unlike gtk_init, this returns false instead of ending the process when no display can be
  // opened, so main() can report the reason.
  if (!gtk_init_check(nullptr, nullptr)) {
    // Names the display for the message: the one given to GDK, else the DISPLAY variable, else
    // "(none)".
    const char *display = gdk_get_display_arg_name();
    if (!display)
      display = g_getenv("DISPLAY");
    error = std::string("cannot open display ") + (display ? display : "(none)");
    return nullptr;
  }
  return std::make_unique<GtkWebKitDesktop>(attributes);
}

// Asynchronous, so the navigation and new-window callbacks that lead here return to WebKit without
// waiting for the other program to start.
void open_external(const std::string &url) {
  g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, nullptr, nullptr);
}

} // namespace vesk::platform
