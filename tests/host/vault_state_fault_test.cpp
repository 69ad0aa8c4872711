// Crash safety of the state file: a writer killed at any moment leaves a whole record.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "vault_state.h"

namespace vesk::vault {
namespace {

TEST(VaultStateFile, SigkillDuringRepeatedSavesAlwaysLeavesAValidRecord) {
  // Large themes make each write long enough for kills to land inside it.
  const std::vector<VaultState> records = {
      {"web-" + std::string(200000, 'w'), 1000, 700, false},
      {"csharp-" + std::string(150000, 'c'), 1280, 820, true},
      {"other-" + std::string(100000, 'o'), 853.3333333333334, 546.6666666666666, false},
  };
  test::TempDir dir;
  ASSERT_TRUE(save_vault_state(records[0], dir.path()));

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay_us(100, 3000);
  for (int round = 0; round < 100; ++round) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (size_t i = round;; ++i)
        save_vault_state(records[i % records.size()], dir.path());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);

    const std::optional<VaultState> loaded = parse_vault_state(dir.read(kStateFileName));
    ASSERT_TRUE(loaded) << "round " << round << " left a damaged state file";
    EXPECT_NE(std::find(records.begin(), records.end(), *loaded), records.end())
        << "round " << round;
  }
}

} // namespace
} // namespace vesk::vault
