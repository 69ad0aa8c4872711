// The desktop programs answer --version with the project version and the build's commit, and
// --help with their usage, without opening a window or a port.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace vesk::test {
namespace {

struct ProgramRun {
  std::string output;
  int status = -1;
};

ProgramRun run(const std::string &command) {
  ProgramRun result;
  FILE *pipe = ::popen(command.c_str(), "r");
  if (!pipe)
    return result;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    result.output.append(buffer, n);
  result.status = ::pclose(pipe);
  return result;
}

TEST(VersionTest, EachProgramPrintsItsVersionAndCommit) {
  for (const char *program : {"vesk", "vesk-serve"}) {
    const std::string binary = std::string(VESK_OUT_DIR) + "/" + program;
    ProgramRun version = run(binary + " --version");
    EXPECT_EQ(version.status, 0) << program;
    const std::regex line(std::string(program) + " " + VESK_VERSION +
                          R"( \(commit [0-9A-Za-z._-]+\)\n)");
    EXPECT_TRUE(std::regex_match(version.output, line)) << version.output;

    ProgramRun help = run(binary + " --help");
    EXPECT_EQ(help.status, 0) << program;
    EXPECT_EQ(help.output.rfind("usage: " + std::string(program), 0), 0u) << help.output;

    ProgramRun unknown = run(binary + " --no-such-option 2>/dev/null");
    EXPECT_NE(unknown.status, 0) << program;
  }
}

} // namespace
} // namespace vesk::test
