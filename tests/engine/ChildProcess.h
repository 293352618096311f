#pragma once
// Test bodies run in a forked child: one that kills itself the way a crash would, or one that
// needs a medium of its own to make read-only or fill up.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace testing_child {

// Runs body in a forked child; returns how the child ended, as waitpid reports it.
inline int RunInChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

inline constexpr int kNoMountNamespace = 77;

// Runs body in a forked child with a mount namespace of its own and a tmpfs (mounted with
// `options`) at `folder`, so that it may remount it read-only or fill it up. The child prints what
// failed and says so in its exit status; kNoMountNamespace tells that this machine gives it none.
inline int RunOnOwnTmpfs(const std::filesystem::path& folder, const char* options, const std::function<void()>& body) {
  std::filesystem::create_directories(folder);
  return RunInChild([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, options) != 0) {
      _exit(kNoMountNamespace);
    }
    body();
    std::fflush(stdout);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  });
}

inline bool RemountReadOnly(const std::filesystem::path& folder) {
  return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace testing_child
