#pragma once
// A saved-progress file of the running test's own, removed before and after with the store's
// write-ahead log and its index: other test runs may run the same tests meanwhile, a log left
// from an earlier run of the same name would be read into the fresh file, and a fixture whose
// store outlives this file would leave them behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace game {

class ScratchPrefs {
 public:
  ScratchPrefs() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "mergedrop_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name() + ".db";
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = std::filesystem::temp_directory_path() / name;
    Remove();
  }
  ~ScratchPrefs() { Remove(); }
  ScratchPrefs(const ScratchPrefs&) = delete;
  ScratchPrefs& operator=(const ScratchPrefs&) = delete;

  std::unique_ptr<engine::PrefsStore> Open() const { return std::make_unique<engine::PrefsStore>(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  void Remove() const {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix);
  }

  std::filesystem::path path_;
};

}  // namespace game
