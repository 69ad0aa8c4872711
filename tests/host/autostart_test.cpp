// The login entry on the file system: where it goes, what it runs, and every way of switching it.
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "autostart.h"
#include "temp_dir.h"

namespace vesk::host {
namespace {

namespace fs = std::filesystem;

TEST(AutostartPath, FollowsXdgConfigHomeElseTheHomeFolder) {
  struct Case {
    const char *xdg_config_home;
    const char *home;
    const char *expected;
  };
  const std::vector<Case> cases = {
      {"/tmp/cfg", "/home/till", "/tmp/cfg/autostart/vesk.desktop"},
      {nullptr, "/home/till", "/home/till/.config/autostart/vesk.desktop"},
      {"", "/home/till", "/home/till/.config/autostart/vesk.desktop"},
      // A relative XDG_CONFIG_HOME is invalid and ignored; it must not land in the working folder.
      {"cfg", "/home/till", "/home/till/.config/autostart/vesk.desktop"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.xdg_config_home ? c.xdg_config_home : "(unset)");
    EXPECT_EQ(autostart_entry_path(c.xdg_config_home, c.home), fs::path(c.expected));
  }
  // Without a usable HOME the user database knows the home folder.
  const fs::path user_home = ::getpwuid(::getuid())->pw_dir;
  // Unset, empty and relative all count as unusable. The cast gives the list one element type; a
  // bare nullptr beside string literals would not compile.
  for (const char *home : {static_cast<const char *>(nullptr), "", "till"})
    EXPECT_EQ(autostart_entry_path(nullptr, home), user_home / ".config/autostart/vesk.desktop");
}

// Two layers of escaping add up. Inside quotes the Exec rule puts a backslash before a dollar
// sign, quote or backslash, and the file format then doubles each backslash: a dollar sign ends up
// behind two, and one backslash becomes four. A percent sign starts a field code, so it is
// doubled, but needs no quotes.
TEST(AutostartExec, QuotesAndEscapesWhatTheDesktopWouldSplitOrExpand) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/usr/bin/vesk", "/usr/bin/vesk"},
      {"/opt/My Shop/vesk", R"("/opt/My Shop/vesk")"},
      {"/opt/100%/vesk", "/opt/100%%/vesk"},
      {"/opt/a$b/vesk", R"("/opt/a\\$b/vesk")"},
      {R"(/opt/say "hi"/vesk)", R"("/opt/say \\"hi\\"/vesk")"},
      {R"(/opt/back\slash/vesk)", R"("/opt/back\\\\slash/vesk")"},
  };
  for (const auto &[program, exec] : cases)
    EXPECT_EQ(desktop_exec_value(program), exec) << program;
}

// /proc/self/exe is a symbolic link, so both sides are resolved before they are compared.
TEST(AutostartProgram, IsTheRunningExecutable) {
  // The test executable stands in for vesk: the entry names the file that is running.
  EXPECT_EQ(fs::canonical(running_program()), fs::canonical("/proc/self/exe"));
}

// Members are initialised in the order they are declared, and each path is built from the one
// above it, so the order must stay. The program path has a space to make the quoting show up in
// the written entry.
class XdgAutostartTest : public ::testing::Test {
protected:
  test::TempDir dir;
  fs::path config = dir.path() / "config";
  fs::path entry = config / "autostart" / "vesk.desktop";
  XdgAutostart autostart{entry, "/opt/My Shop/vesk"};
};

TEST_F(XdgAutostartTest, AddsAndRemovesTheEntryAndRepeatsAreHarmless) {
  EXPECT_FALSE(autostart.enabled());
  // No value means success; set_enabled returns text only when something went wrong.
  EXPECT_EQ(autostart.set_enabled(false), std::nullopt) << "removing what is not there";

  // The second round switches on what is already on, so an existing entry has to be replaced
  // without an error.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(autostart.set_enabled(true), std::nullopt);
    EXPECT_TRUE(autostart.enabled());
  }
  EXPECT_EQ(dir.read("config/autostart/vesk.desktop"),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Vesk\n"
            "Comment=Opens Vesk at login on this counter PC\n"
            "Exec=\"/opt/My Shop/vesk\"\n"
            "Icon=vesk\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
  // The iterator distance counts what lies in the autostart folder: the entry alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(entry.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file stays behind";

  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(autostart.set_enabled(false), std::nullopt);
    EXPECT_FALSE(autostart.enabled());
    EXPECT_FALSE(fs::exists(entry));
  }
}

TEST_F(XdgAutostartTest, ReadsAnEntryTheDesktopSwitchedOffAsOffAndSwitchesItBackOn) {
  fs::create_directories(entry.parent_path());
  // Either line turns an entry off while its file stays in place, so enabled() has to read the
  // content and not just look for the file.
  for (const char *off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
    SCOPED_TRACE(off);
    dir.write("config/autostart/vesk.desktop",
              std::string("[Desktop Entry]\nType=Application\nExec=vesk\n") + off + "\n");
    EXPECT_FALSE(autostart.enabled());
    // Switching on must rewrite the existing file; leaving it alone would keep the line that
    // disables it.
    ASSERT_EQ(autostart.set_enabled(true), std::nullopt);
    EXPECT_TRUE(autostart.enabled());
  }
}

TEST_F(XdgAutostartTest, ReportsWhatItCouldNotWriteOrRemove) {
  // A file where the configuration folder should be: nothing can be created below it, also not
  // for root.
  dir.write("config", "not a folder");
  const std::optional<std::string> write_error = autostart.set_enabled(true);
  ASSERT_TRUE(write_error);
  // rfind with position 0 tests for a prefix. What follows the colon is the reason, which the test
  // leaves open.
  EXPECT_EQ(write_error->rfind("Could not create " + (config / "autostart").string() + ": ", 0), 0u)
      << *write_error;
  EXPECT_FALSE(autostart.enabled());

  // A folder in the entry's place cannot be removed as an entry.
  fs::remove(config);
  // The folder needs something inside, as an empty one could be removed like a file.
  fs::create_directories(entry / "inside");
  const std::optional<std::string> remove_error = autostart.set_enabled(false);
  ASSERT_TRUE(remove_error);
  EXPECT_EQ(remove_error->rfind("Could not remove " + entry.string() + ": ", 0), 0u)
      << *remove_error;
  EXPECT_FALSE(autostart.enabled()) << "a folder is no entry";
  const std::optional<std::string> replace_error = autostart.set_enabled(true);
  ASSERT_TRUE(replace_error);
  EXPECT_EQ(replace_error->rfind("Could not write " + entry.string() + ": ", 0), 0u)
      << *replace_error;
  // A failed replacement must not leave its temporary file beside the entry.
  EXPECT_FALSE(fs::exists(entry.string() + ".tmp"));
}

// With no path to work on, switching off is an error too, unlike removing an entry that is merely
// absent.
TEST(XdgAutostart, WithoutAHomeFolderNothingIsWrittenAndTheReasonIsGiven) {
  XdgAutostart nowhere(std::nullopt, "/usr/bin/vesk");
  EXPECT_FALSE(nowhere.enabled());
  EXPECT_TRUE(nowhere.set_enabled(true).has_value());
  EXPECT_TRUE(nowhere.set_enabled(false).has_value());
}

} // namespace
} // namespace vesk::host
