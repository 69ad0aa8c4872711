/*
 * Runs one print of a web view's page as a chain of GTK and WebKit signals held together by a
 * single heap object. Control enters at print_web_view, which goes through the dialog, whose
 * response handler may call print(), or straight to print(). The operation's signals bring the
 * result back: a failure is only noted, and the finished signal turns it, or its absence, into the
 * report. A cancelled dialog skips the operation and reports directly. Both ways end in finish(),
 * which calls the callback and frees the object.
 */
#include "gtk_webkit_print.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtk/gtkunixprint.h>

namespace vesk::platform {
namespace {

// The options WebKit applies itself when it lays out the pages, so the print system must not
// apply them a second time (this is the set WebKit's own print dialog declares).
constexpr auto kPrintedByWebKit = static_cast<GtkPrintCapabilities>(
    GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE |
    GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_NUMBER_UP |
    GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT);

// The caller owns the returned setup. With a point as the decimal sign, paper of 80 by 200 gets
// the name "vesk_80.0x200.0mm" and the label "80 × 200 mm".
GtkPageSetup *page_setup_for(const Paper &paper) {
  char name[64];
  std::snprintf(name, sizeof name, "vesk_%.1fx%.1fmm", paper.width_mm, paper.height_mm);
  char label[64];
  std::snprintf(label, sizeof label, "%g \u00d7 %g mm", paper.width_mm, paper.height_mm);
  GtkPaperSize *size =
      gtk_paper_size_new_custom(name, label, paper.width_mm, paper.height_mm, GTK_UNIT_MM);
  GtkPageSetup *setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_paper_size(setup, size);
  gtk_page_setup_set_top_margin(setup, paper.top_mm, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, paper.right_mm, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, paper.bottom_mm, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, paper.left_mm, GTK_UNIT_MM);
  // The setup holds its own copy of the size, so this one must be freed here.
  gtk_paper_size_free(size);
  return setup;
}

// The caller owns the result and must unref it.
GtkPrintSettings *gtk_settings_of(const PrintSettings &settings) {
  GtkPrintSettings *gtk_settings = gtk_print_settings_new();
  for (const auto &[key, value] : settings)
    gtk_print_settings_set(gtk_settings, key.c_str(), value.c_str());
  return gtk_settings;
}

// GTK takes a plain function pointer here, so the lambda captures nothing and reaches the map
// through the data pointer. A null value is stored as empty text.
PrintSettings settings_of(GtkPrintSettings *gtk_settings) {
  PrintSettings settings;
  gtk_print_settings_foreach(
      gtk_settings,
      [](const gchar *key, const gchar *value, gpointer data) {
        static_cast<PrintSettings *>(data)->emplace(key, value ? value : "");
      },
      &settings);
  return settings;
}

// One print, from the dialog (if any) to WebKit's last signal. Owns itself: it is deleted
// when it reports.
class PrintRun {
public:
  // Takes a reference on the view and copies the settings, because the dialog and the print go on
  // after the caller has returned. The job itself is not kept.
  PrintRun(WebKitWebView *view, const PrintJob &job, std::function<void(PrintFinished)> done)
      : view_(WEBKIT_WEB_VIEW(g_object_ref(view))), page_setup_(page_setup_for(job.paper)),
        settings_(job.settings), done_(std::move(done)) {}

  ~PrintRun() {
    g_object_unref(page_setup_);
    g_object_unref(view_);
  }

  // Returns once the dialog is up; the run continues in on_response.
  void show_dialog(GtkWindow *parent, const PrintJob &job) {
    GtkWidget *dialog = gtk_print_unix_dialog_new(job.title.c_str(), parent);
    GtkPrintUnixDialog *print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_print_unix_dialog_set_page_setup(print_dialog, page_setup_);
    gtk_print_unix_dialog_set_manual_capabilities(print_dialog, kPrintedByWebKit);
    // Without settings the dialog keeps its own defaults.
    if (!settings_.empty()) {
      GtkPrintSettings *preselected = gtk_settings_of(settings_);
      gtk_print_unix_dialog_set_settings(print_dialog, preselected);
      g_object_unref(preselected);
    }
    if (!job.notice.empty())
      add_notice(GTK_DIALOG(dialog), job.notice);
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), this);
    gtk_window_present(GTK_WINDOW(dialog));
  }

  // The operation runs asynchronously, so its reference is kept until on_finished drops it. Both
  // handlers are connected before the print starts, so that neither signal can be missed.
  void print() {
    WebKitPrintOperation *operation = webkit_print_operation_new(view_);
    GtkPrintSettings *gtk_settings = gtk_settings_of(settings_);
    webkit_print_operation_set_print_settings(operation, gtk_settings);
    webkit_print_operation_set_page_setup(operation, page_setup_);
    g_object_unref(gtk_settings);
    g_signal_connect(operation, "failed", G_CALLBACK(on_failed), this);
    g_signal_connect(operation, "finished", G_CALLBACK(on_finished), this);
    webkit_print_operation_print(operation);
  }

private:
  static void add_notice(GtkDialog *dialog, const std::string &text) {
    GtkWidget *bar = gtk_info_bar_new();
    gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), GTK_MESSAGE_WARNING);
    GtkWidget *label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), label);
    GtkBox *content = GTK_BOX(gtk_dialog_get_content_area(dialog));
    gtk_box_pack_start(content, bar, FALSE, FALSE, 0);
    // Packing puts the bar after the children already there; position 0 moves it above them.
    gtk_box_reorder_child(content, bar, 0);
    gtk_widget_show_all(bar);
  }

  static void on_response(GtkDialog *dialog, gint response, gpointer data) {
    auto *self = static_cast<PrintRun *>(data);
    GtkPrintUnixDialog *print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
    // OK without a selected printer counts as cancelled, as does any other response, such as
    // closing the dialog.
    const bool chosen = response == GTK_RESPONSE_OK &&
                        gtk_print_unix_dialog_get_selected_printer(print_dialog) != nullptr;
    if (chosen) {
      GtkPrintSettings *gtk_settings = gtk_print_unix_dialog_get_settings(print_dialog);
      // Must be read before the dialog is destroyed below. Only the settings are taken over; the
      // page setup stays the one built from the job's paper. After a cancel the job's own settings
      // are reported.
      self->settings_ = settings_of(gtk_settings);
      g_object_unref(gtk_settings);
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (chosen)
      self->print();
    else
      self->finish({PrintOutcome::Cancelled, self->settings_, ""});
  }

  static void on_failed(WebKitPrintOperation *, GError *error, gpointer data) {
    auto *self = static_cast<PrintRun *>(data);
    // Only stored, since reporting here would delete the run while on_finished still needs it. A
    // null error matches nothing and gives Failed with an empty text.
    self->failure_ = {
        g_error_matches(error, WEBKIT_PRINT_ERROR, WEBKIT_PRINT_ERROR_PRINTER_NOT_FOUND)
            ? PrintOutcome::PrinterMissing
            : PrintOutcome::Failed,
        error && error->message ? error->message : ""};
  }

  // WebKit emits "finished" after "failed" too, so the run reports here only.
  static void on_finished(WebKitPrintOperation *operation, gpointer data) {
    auto *self = static_cast<PrintRun *>(data);
    g_object_unref(operation);
    if (self->failure_)
      self->finish({self->failure_->first, self->settings_, self->failure_->second});
    else
      self->finish({PrintOutcome::Printed, self->settings_, ""});
  }

  void finish(PrintFinished result) {
    // Takes ownership before the call, so the run is freed when this scope ends, even if the
    // callback throws. Callers must not touch the run afterwards.
    std::unique_ptr<PrintRun> self(this);
    done_(std::move(result));
  }

  WebKitWebView *view_;
  GtkPageSetup *page_setup_;
  PrintSettings settings_;
  std::function<void(PrintFinished)> done_;
  // Empty unless on_failed ran; on_finished reads that as success.
  std::optional<std::pair<PrintOutcome, std::string>> failure_;
};

} // namespace

void print_web_view(GtkWindow *parent, WebKitWebView *view, const PrintJob &job,
                    std::function<void(PrintFinished)> done) {
  // Not leaked: the run deletes itself in finish().
  auto *run = new PrintRun(view, job, std::move(done));
  if (job.show_dialog)
    run->show_dialog(parent, job);
  else
    run->print();
}

} // namespace vesk::platform
