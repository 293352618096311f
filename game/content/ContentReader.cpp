#include "game/content/ContentReader.h"

#include <fmt/format.h>

#include <fstream>

namespace game {

using nlohmann::json;

ContentError::ContentError(const std::string& file, const std::string& path, const std::string& reason)
    : std::runtime_error(fmt::format("{}: {}: {}", file, path.empty() ? "/" : path, reason)) {}

ContentNode ContentNode::Load(const std::filesystem::path& file) {
  std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(name, "", "cannot read the file");
  auto document = std::make_shared<json>();
  try {
    *document = json::parse(in);
  } catch (const json::parse_error& e) {
    throw ContentError(name, "", fmt::format("not valid JSON (byte {})", e.byte));
  }
  const json* root = document.get();
  return ContentNode(std::move(document), root, name, "");
}

ContentNode::ContentNode(std::shared_ptr<const json> document, const json* value, std::string file, std::string path)
    : document_(std::move(document)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

void ContentNode::Fail(const std::string& reason) const { throw ContentError(file_, path_, reason); }

ContentNode ContentNode::operator[](const std::string& key) const {
  if (!value_->is_object()) Fail("expected an object");
  auto it = value_->find(key);
  std::string childPath = path_ + "/" + key;
  if (it == value_->end()) throw ContentError(file_, childPath, "missing");
  return ContentNode(document_, &*it, file_, childPath);
}

bool ContentNode::Has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

std::vector<ContentNode> ContentNode::Items() const {
  if (!value_->is_array()) Fail("expected a list");
  std::vector<ContentNode> items;
  for (size_t i = 0; i < value_->size(); ++i)
    items.emplace_back(document_, &(*value_)[i], file_, fmt::format("{}/{}", path_, i));
  return items;
}

float ContentNode::Float() const {
  if (!value_->is_number()) Fail("expected a number");
  return value_->get<float>();
}

float ContentNode::Float(const std::string& key, float fallback) const {
  return Has(key) ? (*this)[key].Float() : fallback;
}

int ContentNode::Int(int min, int max) const {
  if (!value_->is_number_integer()) Fail("expected a whole number");
  auto v = value_->get<long long>();
  if (v < min || v > max) Fail(fmt::format("{} is outside {}..{}", v, min, max));
  return static_cast<int>(v);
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

std::vector<float> ContentNode::Numbers(size_t count) const {
  if (!value_->is_array() || value_->size() != count) Fail(fmt::format("expected a list of {} numbers", count));
  std::vector<float> out;
  for (const ContentNode& item : Items()) out.push_back(item.Float());
  return out;
}

engine::Vec2 ContentNode::Vec2() const {
  auto n = Numbers(2);
  return {n[0], n[1]};
}

engine::Vec3 ContentNode::Vec3() const {
  auto n = Numbers(3);
  return {n[0], n[1], n[2]};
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
  if (!ok) Fail(fmt::format("\"{}\" is not a colour like \"#ff8800\"", text));
  return engine::Color::Hex(rgb);
}

std::vector<std::string> ContentNode::Strings() const {
  std::vector<std::string> out;
  for (const ContentNode& item : Items()) out.push_back(item.String());
  return out;
}

}  // namespace game
