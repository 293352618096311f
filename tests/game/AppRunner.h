#pragma once
// Runs the game's own binary, as a player or a tool would, and collects what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace testing_app {

// The game library's content folder sits at the top of the project.
inline std::filesystem::path ProjectDir() { return std::filesystem::path(MERGEDROP_CONTENT_DIR).parent_path(); }

struct AppRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// `environment` is prefixed to the command line ("NAME=value ...").
inline AppRun RunApp(const std::string& arguments, const std::string& environment = "") {
  std::string command = environment + " " + MERGEDROP_APP_PATH + " " + arguments + " 2>&1";
  AppRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A temporary folder of this process and test's own: other runs may play the same scenarios.
inline std::filesystem::path TestFolder(const std::string& prefix) {
  return std::filesystem::temp_directory_path() /
         (prefix + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

}  // namespace testing_app
