// open_external hands a link to the desktop's registered handler as one argument, with no
// shell in between. A recording handler is registered in a private XDG environment.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "temp_dir.h"

namespace vesk::platform {
namespace {

TEST(OpenExternal, PassesTheLinkAsOneArgumentToTheDefaultHandler) {
  test::TempDir dir;
  const std::filesystem::path data = dir.path() / "data";
  const std::filesystem::path config = dir.path() / "config";
  std::filesystem::create_directories(data / "applications");
  std::filesystem::create_directories(config);

  const std::filesystem::path recorder = dir.path() / "record.sh";
  const std::filesystem::path received = dir.path() / "received.txt";
  dir.write("record.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + received.string() +
                             ".part' && mv '" + received.string() + ".part' '" + received.string() +
                             "'\n");
  std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
  dir.write("data/applications/vesk-recorder.desktop",
            "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder.string() +
                " %u\nMimeType=x-scheme-handler/mailto;\n");
  dir.write("config/mimeapps.list",
            "[Default Applications]\nx-scheme-handler/mailto=vesk-recorder.desktop\n");
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::setenv("XDG_DATA_DIRS", data.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_CONFIG_DIRS", config.c_str(), 1);

  const std::filesystem::path marker = dir.path() / "shell-ran";
  const std::string url =
      "mailto:owner@example.com?subject=Invoice;touch${IFS}" + marker.string() + "&body=$(id)'";
  open_external(url);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(received) && std::chrono::steady_clock::now() < deadline) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(std::filesystem::exists(received)) << "the handler was never started";
  EXPECT_EQ(dir.read("received.txt"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

} // namespace
} // namespace vesk::platform
