#pragma once
// Reading content files: every value is read through a node that knows its file and JSON path,
// so a wrong or missing value is reported as "file: /path: reason". Numbers are read with the
// range they must lie in, lists with the number of items they may have.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& path, const std::string& reason);
};

class ContentNode {
 public:
  // Parses the text of a file; bad JSON, or a number too large for its type, is a ContentError
  // naming where the parser stopped.
  static ContentNode Parse(const std::string& file, const std::string& text);
  ContentNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value, std::string file,
              std::string path);

  // This node as an object whose keys are all among `keys`, so a misspelt key is not passed over.
  ContentNode Object(std::initializer_list<std::string_view> keys) const;
  // A member that must be present.
  ContentNode operator[](const std::string& key) const;
  bool Has(const std::string& key) const;
  // A list of `min` to `max` items; `what` names them in the message ("colours").
  std::vector<ContentNode> Items(size_t min, size_t max, const std::string& what) const;

  // A finite number in min..max.
  float Float(float min, float max) const;
  int Int(int min, int max) const;
  int Int(const std::string& key, int fallback, int min, int max) const;
  bool Bool() const;
  bool Bool(const std::string& key, bool fallback) const;
  std::string String() const;
  // Two numbers, each in min..max.
  engine::Vec2 Vec2(float min, float max) const;
  // "#rrggbb".
  engine::Color Color() const;

  [[noreturn]] void Fail(const std::string& reason) const;
  const std::string& path() const { return path_; }

 private:
  std::shared_ptr<const nlohmann::json> document_;
  const nlohmann::json* value_;
  std::string file_;
  std::string path_;
};

// A text from a content file as messages show it: quoted, escaped and cut short.
std::string Shown(const std::string& text);

// The texts of content files by name ("pieces.json"), and the folder they were read from, which
// messages name with the file (empty for texts from elsewhere).
struct ContentFiles {
  std::filesystem::path directory;
  std::map<std::string, std::string> texts;

  // Reads the named files of `directory`; a file that is missing, not a regular file, too large
  // or unreadable is a ContentError.
  static ContentFiles FromDirectory(const std::filesystem::path& directory, const std::vector<std::string>& names);

  // Parses the file `name` and hands its root to `read`. Whatever goes wrong on the way, from bad
  // JSON to running out of memory, ends as a ContentError naming the file.
  void Read(const std::string& name, const std::function<void(const ContentNode&)>& read) const;
};

}  // namespace game
