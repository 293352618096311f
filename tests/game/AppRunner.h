#pragma once
// Runs the game's own binary, as a player or a tool would, and collects what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_app {

// The game library's content folder sits at the top of the project.
inline std::filesystem::path ProjectDir() { return std::filesystem::path(MERGEDROP_CONTENT_DIR).parent_path(); }

struct AppRun {
  int exitCode = -1;
  std::string standardOutput;
  std::string standardError;
  std::string output;  // standard output, then standard error
};

// `prefix` goes before the command line: environment settings ("NAME=value ...") or a wrapper
// such as "timeout 3".
inline AppRun RunApp(const std::string& arguments, const std::string& prefix = "") {
  char errors[] = "/tmp/mergedrop_stderr_XXXXXX";
  int errorsFile = mkstemp(errors);
  if (errorsFile < 0) return {};
  close(errorsFile);
  std::string command = prefix + " " + MERGEDROP_APP_PATH + " " + arguments + " 2>" + errors;
  AppRun run;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.standardOutput.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream in(errors, std::ios::binary);
  run.standardError.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(errors);
  run.output = run.standardOutput + run.standardError;
  return run;
}

// A temporary folder of this process and test's own: other runs may play the same scenarios.
inline std::filesystem::path TestFolder(const std::string& prefix) {
  return std::filesystem::temp_directory_path() /
         (prefix + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

}  // namespace testing_app
