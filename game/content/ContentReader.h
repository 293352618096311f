#pragma once
// Reading content files: every value is read through a node that knows its file and JSON path,
// so a wrong or missing value is reported as "file: /path: reason".
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& path, const std::string& reason);
};

class ContentNode {
 public:
  // Reads and parses a whole file; a missing file or bad JSON is a ContentError.
  static ContentNode Load(const std::filesystem::path& file);
  ContentNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value, std::string file,
              std::string path);

  // A member that must be present.
  ContentNode operator[](const std::string& key) const;
  bool Has(const std::string& key) const;
  std::vector<ContentNode> Items() const;

  float Float() const;
  float Float(const std::string& key, float fallback) const;
  int Int(int min, int max) const;
  int Int(const std::string& key, int fallback, int min, int max) const;
  bool Bool() const;
  bool Bool(const std::string& key, bool fallback) const;
  std::string String() const;
  engine::Vec2 Vec2() const;
  engine::Vec3 Vec3() const;
  // "#rrggbb".
  engine::Color Color() const;
  std::vector<std::string> Strings() const;

  [[noreturn]] void Fail(const std::string& reason) const;
  const std::string& path() const { return path_; }

 private:
  std::vector<float> Numbers(size_t count) const;

  std::shared_ptr<const nlohmann::json> document_;
  const nlohmann::json* value_;
  std::string file_;
  std::string path_;
};

}  // namespace game
