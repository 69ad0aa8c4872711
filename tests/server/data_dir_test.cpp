// data_dir() over a table of environments, in a temporary folder.
#include <gtest/gtest.h>

#include <map>

#include "data_dir.h"

namespace vesk::test {
namespace {

namespace fs = std::filesystem;

// One row of the table: the environment to fake, whether a program folder is passed in, and the
// base that must win.
struct DataDirCase {
  const char *name;
  std::map<std::string, std::string> environment; // "{tmp}" stands for the temporary folder
  bool executable_known;
  const char *expected_base; // relative to the temporary folder; "." for the current directory
};

class DataDir : public ::testing::TestWithParam<DataDirCase> {
protected:
  // The process id keeps test programs running at once out of each other's folder. Whatever an
  // earlier run left under the same id is deleted first, because a leftover folder would let the
  // creation check pass by itself.
  void SetUp() override {
    tmp_ = fs::temp_directory_path() / ("vesk-data-dir-" + std::to_string(::getpid()));
    fs::remove_all(tmp_);
    fs::create_directories(tmp_ / "bin");
  }
  void TearDown() override { fs::remove_all(tmp_); }

  // Replaces the first "{tmp}" only, whose length is the 5 below: "{tmp}/a/b/c" becomes the
  // temporary folder plus "/a/b/c". Values without it, such as "rel" or an empty one, pass
  // unchanged.
  std::string fill(std::string value) const {
    if (auto at = value.find("{tmp}"); at != std::string::npos)
      value.replace(at, 5, tmp_.string());
    return value;
  }

  fs::path tmp_;
};

TEST_P(DataDir, ResolvesTheBaseAndCreatesOrvaneVesk) {
  const DataDirCase &c = GetParam();
  // Keeps an unset variable (nullopt) apart from one set to an empty string, which the case
  // empty_local_is_unset relies on.
  auto environment = [&](const char *name) -> std::optional<std::string> {
    auto it = c.environment.find(name);
    if (it == c.environment.end())
      return std::nullopt;
    return fill(it->second);
  };
  const fs::path executable_dir = c.executable_known ? tmp_ / "bin" : fs::path();
  // The fallback is expected as a relative path, "./Orvane/Vesk", so it is not joined to the
  // temporary folder like the other bases.
  const fs::path base =
      std::string(c.expected_base) == "." ? fs::path(".") : tmp_ / c.expected_base;
  const fs::path expected = base / "Orvane" / "Vesk";
  const fs::path cwd = fs::current_path();
  fs::current_path(tmp_); // the "." fallback must land in the temporary folder too
  const fs::path result = vault::data_dir(environment, executable_dir);
  // The current directory belongs to the whole process, so it is put back before the checks and
  // before TearDown deletes the folder.
  fs::current_path(cwd);

  EXPECT_EQ(result, expected);
  // A relative result was created while the temporary folder was current, so it is looked up
  // there.
  EXPECT_TRUE(fs::is_directory(expected.is_absolute() ? expected : tmp_ / expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataDir,
    ::testing::Values(
        DataDirCase{
            "local",
            {{"LOCALAPPDATA", "{tmp}/local"}, {"APPDATA", "{tmp}/roaming"}, {"HOME", "{tmp}/home"}},
            true,
            "local"},
        DataDirCase{
            "roaming", {{"APPDATA", "{tmp}/roaming"}, {"HOME", "{tmp}/home"}}, true, "roaming"},
        DataDirCase{"empty_local_is_unset",
                    {{"LOCALAPPDATA", ""}, {"APPDATA", "{tmp}/roaming"}},
                    true,
                    "roaming"},
        DataDirCase{"xdg", {{"XDG_DATA_HOME", "{tmp}/xdg"}, {"HOME", "{tmp}/home"}}, true, "xdg"},
        DataDirCase{"home", {{"HOME", "{tmp}/home"}}, true, "home/.local/share"},
        DataDirCase{"relative_xdg_ignored",
                    {{"XDG_DATA_HOME", "rel"}, {"HOME", "{tmp}/home"}},
                    true,
                    "home/.local/share"},
        DataDirCase{"executable", {}, true, "bin"},
        DataDirCase{"relative_home_ignored", {{"HOME", "rel"}}, true, "bin"},
        DataDirCase{"current_directory", {}, false, "."},
        DataDirCase{"nested_missing_parents", {{"LOCALAPPDATA", "{tmp}/a/b/c"}}, true, "a/b/c"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DataDirFailure, AnUncreatableFolderIsStillReturned) {
  auto environment = [](const char *name) -> std::optional<std::string> {
    if (std::string(name) == "LOCALAPPDATA")
      return "/proc/vesk-cannot-create";
    return std::nullopt;
  };
  // Folders cannot be made under /proc, yet the full path must come back without an exception.
  EXPECT_EQ(vault::data_dir(environment, {}), fs::path("/proc/vesk-cannot-create/Orvane/Vesk"));
}

} // namespace
} // namespace vesk::test
