#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "vault_state.h"

namespace vesk::vault {
namespace {

const VaultState kDefault{};
constexpr const char *kDefaultText =
    R"({"theme":"csharp","width":1280.0,"height":820.0,"maximized":true})";

struct LoadCase {
  const char *name;
  std::optional<std::string> file; // nullopt: no file at all
  VaultState expected;
};

TEST(VaultStateFile, LoadsEveryFileAsARecordOrTheWholeDefault) {
  const std::vector<LoadCase> cases = {
      {"missing file", std::nullopt, kDefault},
      {"empty file", "", kDefault},
      {"the default text", kDefaultText, kDefault},
      {"integers for the sizes",
       R"({"theme":"web","width":1024,"height":768,"maximized":false})",
       {"web", 1024, 768, false}},
      {"keys in another order, white space around",
       " \n{ \"maximized\" : false, \"height\" : 700.5, \"width\" : 1000.25, \"theme\" : \"web\" }"
       "\r\n\t ",
       {"web", 1000.25, 700.5, false}},
      {"unknown keys ignored",
       R"({"theme":"web","extra":{"a":[1,2]},"width":1100.0,"height":900.0,"maximized":true})",
       {"web", 1100, 900, true}},
      {"theme stored verbatim",
       R"({"theme":"Dark \"Mode\" \u00fc \ud83d\ude00","width":1280,"height":820,"maximized":true})",
       {"Dark \"Mode\" \u00fc \U0001F600", 1280, 820, true}},
      {"missing maximized", R"({"theme":"web","width":1024,"height":768})", kDefault},
      {"missing theme", R"({"width":1024,"height":768,"maximized":false})", kDefault},
      {"width as text", R"({"theme":"web","width":"1024","height":768,"maximized":false})",
       kDefault},
      {"maximized as number", R"({"theme":"web","width":1024,"height":768,"maximized":0})",
       kDefault},
      {"theme null", R"({"theme":null,"width":1024,"height":768,"maximized":false})", kDefault},
      {"key given twice",
       R"({"theme":"web","width":1024,"width":900,"height":768,"maximized":false})", kDefault},
      {"key given twice in an unknown object",
       R"({"theme":"web","x":{"a":1,"a":2},"width":1024,"height":768,"maximized":false})",
       kDefault},
      {"trailing characters", R"({"theme":"web","width":1024,"height":768,"maximized":false}x)",
       kDefault},
      {"two objects", std::string(kDefaultText) + kDefaultText, kDefault},
      {"truncated write", R"({"theme":"web","width":1024,"hei)", kDefault},
      {"not an object", R"(["web",1024,768,false])", kDefault},
      {"undecodable bytes", "\xff\xfe\x00\x01garbage", kDefault},
      {"invalid UTF-8 inside the theme",
       "{\"theme\":\"w\xc3\x28\",\"width\":1024,\"height\":768,\"maximized\":false}", kDefault},
      {"size beyond a double", R"({"theme":"web","width":1e400,"height":768,"maximized":false})",
       kDefault},
      {"chosen printers",
       R"({"theme":"web","width":1024,"height":768,"maximized":false,"printers":)"
       R"({"thermal":{"printer":"Front Counter","n-copies":"2"},"tally_half_a4":{}}})",
       {"web",
        1024,
        768,
        false,
        {{"thermal", {{"printer", "Front Counter"}, {"n-copies", "2"}}}, {"tally_half_a4", {}}}}},
      {"printers not an object",
       R"({"theme":"web","width":1024,"height":768,"maximized":false,"printers":[]})", kDefault},
      {"printer settings not an object",
       R"({"theme":"web","width":1024,"height":768,"maximized":false,)"
       R"("printers":{"thermal":"Front Counter"}})",
       kDefault},
      {"printer setting not text",
       R"({"theme":"web","width":1024,"height":768,"maximized":false,)"
       R"("printers":{"thermal":{"n-copies":2}}})",
       kDefault},
      {"printer setting given twice",
       R"({"theme":"web","width":1024,"height":768,"maximized":false,)"
       R"("printers":{"thermal":{"printer":"A","printer":"B"}}})",
       kDefault},
  };
  for (const LoadCase &c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (c.file)
      dir.write(kStateFileName, *c.file);
    EXPECT_EQ(load_vault_state(dir.path()), c.expected);
  }
}

TEST(VaultStateFile, WritesCompactJsonWithKeysInOrderAndFractionalSizes) {
  const std::vector<std::pair<VaultState, std::string>> cases = {
      {kDefault, kDefaultText},
      {{"web", 1000, 700, false},
       R"({"theme":"web","width":1000.0,"height":700.0,"maximized":false})"},
      {{"a\"b\\c", 1366.5, 768.25, true},
       R"({"theme":"a\"b\\c","width":1366.5,"height":768.25,"maximized":true})"},
      {{"", 853.3333333333334, 546.6666666666666, false},
       R"({"theme":"","width":853.3333333333334,"height":546.6666666666666,"maximized":false})"},
      {{"csharp",
        1280,
        820,
        true,
        {{"thermal", {{"printer", "Print to File"}, {"n-copies", "1"}}},
         {"tally_half_a4", {{"printer", "Office \"Laser\""}}}}},
       R"({"theme":"csharp","width":1280.0,"height":820.0,"maximized":true,"printers":)"
       R"({"tally_half_a4":{"printer":"Office \"Laser\""},)"
       R"("thermal":{"n-copies":"1","printer":"Print to File"}}})"},
  };
  for (const auto &[state, text] : cases)
    EXPECT_EQ(serialize_vault_state(state), text);
}

TEST(VaultStateFile, SaveThenLoadGivesTheSameRecordAndLeavesNoTemporaryFile) {
  const std::vector<VaultState> records = {
      kDefault,
      {"web", 1000, 700, false},
      {"caf\u00e9 \U0001F600 theme", 853.3333333333334, 546.6666666666666, true},
      {"web", 1000, 700, false, {{"thermal", {{"printer", "Caf\u00e9 Roll"}}}}},
  };
  test::TempDir dir;
  for (const VaultState &record : records) {
    ASSERT_TRUE(save_vault_state(record, dir.path()));
    EXPECT_EQ(load_vault_state(dir.path()), record);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / kStateTempFileName));
  }
}

TEST(VaultStateFile, SaveDropsUnknownKeysOfTheLoadedFile) {
  test::TempDir dir;
  dir.write(kStateFileName,
            R"({"theme":"web","width":1024,"height":768,"maximized":false,"old":1})");
  ASSERT_TRUE(save_vault_state(load_vault_state(dir.path()), dir.path()));
  EXPECT_EQ(dir.read(kStateFileName),
            R"({"theme":"web","width":1024.0,"height":768.0,"maximized":false})");
}

TEST(VaultStateFile, FailedWriteLeavesThePreviousFileUntouched) {
  test::TempDir dir;
  dir.write(kStateFileName, kDefaultText);
  // A directory in the temporary file's place makes the write fail.
  std::filesystem::create_directory(dir.path() / kStateTempFileName);
  EXPECT_FALSE(save_vault_state({"web", 1000, 700, false}, dir.path()));
  EXPECT_EQ(dir.read(kStateFileName), kDefaultText);

  EXPECT_FALSE(save_vault_state(kDefault, dir.path() / "missing"));
}

// The data directory is resolved again on every save, so one deleted while the program
// runs comes back.
TEST(VaultStateFile, SaveRecreatesADeletedDataDirectory) {
  test::TempDir base;
  const char *previous = std::getenv("LOCALAPPDATA");
  const std::string saved_previous = previous ? previous : "";
  ::setenv("LOCALAPPDATA", base.path().c_str(), 1);
  const VaultState record{"web", 1111, 666, false};
  std::filesystem::remove_all(base.path() / "Orvane");
  save_vault_state(record);
  EXPECT_EQ(load_vault_state(base.path() / "Orvane" / "Vesk"), record);
  EXPECT_EQ(load_vault_state(), record);
  if (previous)
    ::setenv("LOCALAPPDATA", saved_previous.c_str(), 1);
  else
    ::unsetenv("LOCALAPPDATA");
}

struct CaptureCase {
  const char *name;
  WindowGeometry window;
  VaultState expected; // starting from {"web", 1100, 750, true}
};

TEST(CaptureWindowGeometry, StoresRestoredSizesOfAtLeast800By500LogicalPixels) {
  const std::vector<CaptureCase> cases = {
      {"maximized keeps the restore size", {true, 2560, 1440, 1.0}, {"web", 1100, 750, true}},
      {"restored 1000 x 700", {false, 1000, 700, 1.0}, {"web", 1000, 700, false}},
      {"restored 790 x 600 is too narrow", {false, 790, 600, 1.0}, {"web", 1100, 750, false}},
      {"restored 1000 x 499 is too low", {false, 1000, 499, 1.0}, {"web", 1100, 750, false}},
      {"exactly the minimum", {false, 800, 500, 1.0}, {"web", 800, 500, false}},
      {"scale factor 1.5", {false, 1500, 1050, 1.5}, {"web", 1000, 700, false}},
      {"scale factor 1.5 below the minimum", {false, 1185, 1050, 1.5}, {"web", 1100, 750, false}},
      {"unusable scale factor counts as 1", {false, 1000, 700, 0.0}, {"web", 1000, 700, false}},
  };
  for (const CaptureCase &c : cases) {
    SCOPED_TRACE(c.name);
    VaultState state{"web", 1100, 750, true};
    capture_window_geometry(state, c.window);
    EXPECT_EQ(state, c.expected);
  }
}

} // namespace
} // namespace vesk::vault
