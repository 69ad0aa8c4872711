// Printing the web view's page with WebKitGTK's print operation, after the GTK print dialog
// when the job asks for it.
#pragma once

#include <functional>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform.h"

namespace vesk::platform {

// Runs `job` on the page `view` shows; `done` is called exactly once, on the UI thread, when the
// job has printed, was cancelled in the dialog or failed.
void print_web_view(GtkWindow *parent, WebKitWebView *view, const PrintJob &job,
                    std::function<void(PrintFinished)> done);

} // namespace vesk::platform
