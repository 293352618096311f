#include "game/content/ContentReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace game {

using nlohmann::json;

namespace {

// Far above any content file, far below what would strain memory.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
constexpr size_t kShownCharacters = 60;
// The content nests five levels at most; far deeper is a broken file, not a design.
constexpr size_t kDeepestNesting = 32;

// Follows the parser through the document, so an error names the JSON path where it stopped: the
// parser reports every key, every finished value and the ends of objects and lists.
class PathTracker {
 public:
  explicit PathTracker(const std::string& file) : file_(file) {}

  bool operator()(int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (levels_.size() == kDeepestNesting)
          throw ContentError(file_, Path(), fmt::format("nested deeper than {} levels", kDeepestNesting));
        levels_.push_back({event == json::parse_event_t::array_start, 0, ""});
        break;
      case json::parse_event_t::key:
        levels_.back().key = parsed.get<std::string>();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        levels_.pop_back();
        Finished();
        break;
      case json::parse_event_t::value:
        Finished();
        break;
    }
    return true;
  }

  std::string Path() const {
    std::string path;
    for (const Level& level : levels_) {
      if (level.list) path += "/" + std::to_string(level.index);
      else if (!level.key.empty()) path += "/" + level.key;
    }
    return path;
  }

 private:
  struct Level {
    bool list;
    size_t index;  // in a list: the items finished so far, so the one being read
    std::string key;  // in an object: the last key read
  };
  void Finished() {
    if (!levels_.empty() && levels_.back().list) ++levels_.back().index;
  }

  const std::string& file_;
  std::vector<Level> levels_;
};

std::string Number(const json& value) { return value.dump(); }

std::string ReadText(const std::filesystem::path& file) {
  std::string name = file.string();
  std::error_code error;
  auto status = std::filesystem::status(file, error);
  if (error || !std::filesystem::exists(status))
    throw ContentError(name, "", fmt::format("cannot read the file ({})", error ? error.message() : "not found"));
  if (std::filesystem::is_directory(status)) throw ContentError(name, "", "is a folder, not a file");
  if (!std::filesystem::is_regular_file(status)) throw ContentError(name, "", "is not a regular file");
  std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) throw ContentError(name, "", fmt::format("cannot read the file ({})", error.message()));
  if (size > kMaxFileBytes)
    throw ContentError(name, "", fmt::format("is {} bytes, more than the {} a content file may have", size, kMaxFileBytes));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(name, "", "cannot read the file");
  try {
    // In blocks, not a character at a time.
    std::ostringstream text;
    text << in.rdbuf();
    if (text.bad() || in.bad()) throw ContentError(name, "", "cannot read the file");
    return std::move(text).str();
  } catch (const ContentError&) {
    throw;
  } catch (const std::exception& e) {
    throw ContentError(name, "", fmt::format("cannot read the file ({})", e.what()));
  }
}

}  // namespace

std::string Shown(const std::string& text) {
  std::string cut = text.size() > kShownCharacters ? text.substr(0, kShownCharacters) : text;
  std::string shown = json(cut).dump(-1, ' ', false, json::error_handler_t::replace);
  return text.size() > kShownCharacters ? shown + "..." : shown;
}

ContentError::ContentError(const std::string& file, const std::string& path, const std::string& reason)
    : std::runtime_error(fmt::format("{}: {}: {}", file, path.empty() ? "/" : path, reason)) {}

namespace {

// Whether `value` holds lists or objects more than `levels` deep, looking no deeper than that.
bool NestsDeeperThan(const json& value, size_t levels) {
  if (!value.is_structured()) return false;
  if (levels == 0) return true;
  for (const json& item : value)
    if (NestsDeeperThan(item, levels - 1)) return true;
  return false;
}

// Parses following the parser through the document, so an error names where it stopped.
json ParseFollowed(const std::string& file, const std::string& text) {
  PathTracker tracker(file);
  try {
    return json::parse(text, std::ref(tracker));
  } catch (const json::parse_error& e) {
    throw ContentError(file, tracker.Path(), fmt::format("not valid JSON (byte {})", e.byte));
  } catch (const json::out_of_range&) {
    throw ContentError(file, tracker.Path(), "a number too large to read");
  }
}

}  // namespace

ContentNode ContentNode::Parse(const std::string& file, const std::string& text) {
  // The plain parser is the quick one; a file it refuses, or one nested too deep, is parsed again
  // followed, for the error that names where it went wrong.
  auto document = std::make_shared<json>(json::parse(text, nullptr, false));
  if (document->is_discarded() || NestsDeeperThan(*document, kDeepestNesting)) *document = ParseFollowed(file, text);
  const json* root = document.get();
  return ContentNode(std::move(document), root, file, "");
}

ContentNode::ContentNode(std::shared_ptr<const json> document, const json* value, std::string file, std::string path)
    : document_(std::move(document)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

void ContentNode::Fail(const std::string& reason) const { throw ContentError(file_, path_, reason); }

ContentNode ContentNode::Object(std::initializer_list<std::string_view> keys) const {
  if (!value_->is_object()) Fail("expected an object");
  for (const auto& [key, value] : value_->items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      std::string known;
      for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
      throw ContentError(file_, path_ + "/" + key, fmt::format("not a known key (known: {})", known));
    }
  return *this;
}

ContentNode ContentNode::operator[](const std::string& key) const {
  if (!value_->is_object()) Fail("expected an object");
  auto it = value_->find(key);
  std::string childPath = path_ + "/" + key;
  if (it == value_->end()) throw ContentError(file_, childPath, "missing");
  return ContentNode(document_, &*it, file_, childPath);
}

bool ContentNode::Has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

std::vector<ContentNode> ContentNode::Items(size_t min, size_t max, const std::string& what) const {
  if (!value_->is_array()) Fail("expected a list");
  size_t count = value_->size();
  if (count < min || count > max) {
    if (min == max) Fail(fmt::format("needs {} {}, not {}", min, what, count));
    Fail(fmt::format("needs {} to {} {}, not {}", min, max, what, count));
  }
  std::vector<ContentNode> items;
  for (size_t i = 0; i < count; ++i) items.emplace_back(document_, &(*value_)[i], file_, fmt::format("{}/{}", path_, i));
  return items;
}

float ContentNode::Float(float min, float max) const {
  if (!value_->is_number()) Fail("expected a number");
  double v = value_->get<double>();
  // Compared as a float, so a limit written in the file as it is written here is inside.
  bool inRange = std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max() &&
                 static_cast<float>(v) >= min && static_cast<float>(v) <= max;
  if (!inRange) Fail(fmt::format("{} is outside {}..{}", Number(*value_), min, max));
  return static_cast<float>(v);
}

int ContentNode::Int(int min, int max) const {
  if (!value_->is_number_integer()) Fail("expected a whole number");
  // Compared as a double, so a value beyond any integer type is refused as it stands.
  double v = value_->get<double>();
  if (v < min || v > max) Fail(fmt::format("{} is outside {}..{}", Number(*value_), min, max));
  return static_cast<int>(value_->get<long long>());
}

int ContentNode::Int(const std::string& key, int fallback, int min, int max) const {
  return Has(key) ? (*this)[key].Int(min, max) : fallback;
}

bool ContentNode::Bool() const {
  if (!value_->is_boolean()) Fail("expected true or false");
  return value_->get<bool>();
}

bool ContentNode::Bool(const std::string& key, bool fallback) const {
  return Has(key) ? (*this)[key].Bool() : fallback;
}

std::string ContentNode::String() const {
  if (!value_->is_string()) Fail("expected a string");
  return value_->get<std::string>();
}

engine::Vec2 ContentNode::Vec2(float min, float max) const {
  std::vector<ContentNode> n = Items(2, 2, "numbers");
  return {n[0].Float(min, max), n[1].Float(min, max)};
}

engine::Color ContentNode::Color() const {
  std::string text = String();
  unsigned rgb = 0;
  bool ok = text.size() == 7 && text[0] == '#';
  for (size_t i = 1; ok && i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    ok = digit >= 0;
    rgb = rgb * 16 + static_cast<unsigned>(digit);
  }
  if (!ok) Fail(fmt::format("{} is not a colour like \"#ff8800\"", Shown(text)));
  return engine::Color::Hex(rgb);
}

ContentFiles ContentFiles::FromDirectory(const std::filesystem::path& directory, const std::vector<std::string>& names) {
  ContentFiles files{directory, {}};
  for (const std::string& name : names) files.texts[name] = ReadText(directory / name);
  return files;
}

void ContentFiles::Read(const std::string& name, const std::function<void(const ContentNode&)>& read) const {
  std::string file = directory.empty() ? name : (directory / name).string();
  auto text = texts.find(name);
  if (text == texts.end()) throw ContentError(file, "", "missing");
  try {
    read(ContentNode::Parse(file, text->second));
  } catch (const ContentError&) {
    throw;
  } catch (const std::exception& e) {
    throw ContentError(file, "", fmt::format("cannot be loaded: {}", e.what()));
  }
}

}  // namespace game
