#pragma once
// Analytics kept on this machine: one JSON object a line, appended to a file.
//   {"event":"session_start"}
//   {"event":"progression","progression":"Game","score":120,"status":"fail"}
// Each line is flushed as it is written, so a crash loses nothing already sent.
#include <filesystem>

#include "engine/services/AnalyticsSink.h"

namespace engine {

class FileAnalytics : public AnalyticsSink {
 public:
  // The folders of `path` are created when the first line is written.
  explicit FileAnalytics(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

 protected:
  void Start() override;
  void Record(const ProgressionEvent& event) override;

 private:
  void AppendLine(const std::string& line);

  std::filesystem::path path_;
};

}  // namespace engine
