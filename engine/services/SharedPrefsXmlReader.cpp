#include "engine/services/SharedPrefsXmlReader.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <array>
#include <fstream>

namespace engine {

LegacyPrefsRead SharedPrefsXmlReader::GetString(const std::string& file, const std::string& key,
                                                const std::string& defaultValue) {
  if (file_.empty()) return {defaultValue, ""};
  if (file != file_.stem().string()) {
    return {defaultValue, fmt::format("{} holds \"{}\", not \"{}\"", file_.string(), file_.stem().string(), file)};
  }
  Load();
  if (!loadFailure_.empty()) return {defaultValue, loadFailure_};
  auto found = entries_.find(key);
  if (found == entries_.end()) return {defaultValue, ""};
  if (found->second.type != "string") return {defaultValue, key + " holds a " + found->second.type + ", not a string"};
  return {found->second.text, "", true};
}

void SharedPrefsXmlReader::Load() {
  if (loaded_) return;
  loaded_ = true;
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  // A pipe or a device would block or never end.
  if (!std::filesystem::is_regular_file(file_, error)) {
    loadFailure_ = fmt::format("{} is not a file", file_.string());
    return;
  }
  // Read in chunks until past the limit rather than trusting the size, which may change meanwhile;
  // the buffer grows with what the file holds, not to the limit.
  std::ifstream in(file_, std::ios::binary);
  std::string bytes;
  std::array<char, 16 * 1024> chunk;
  while (in && bytes.size() <= kMaxFileBytes) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (!in.is_open() || in.bad()) {
    loadFailure_ = fmt::format("{} cannot be read", file_.string());
    return;
  }
  if (bytes.size() > kMaxFileBytes) {
    loadFailure_ = fmt::format("{} is larger than {} bytes", file_.string(), kMaxFileBytes);
    return;
  }
  if (!Parse(bytes)) entries_.clear();
}

bool SharedPrefsXmlReader::Parse(const std::string& bytes) {
  pugi::xml_document document;
  // Whitespace-only values are values too.
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!parsed) {
    loadFailure_ = fmt::format("{} is not valid XML ({} at byte {})", file_.string(), parsed.description(), parsed.offset);
    return false;
  }
  const pugi::xml_node map = document.document_element();
  if (std::string_view(map.name()) != "map") {
    loadFailure_ = fmt::format("{} has no <map>", file_.string());
    return false;
  }
  for (const pugi::xml_node& element : map.children()) {
    if (element.type() != pugi::node_element) continue;
    const std::string key = element.attribute("name").as_string();
    const std::string type = element.name();
    if (key.empty()) continue;
    // A null entry stands for no value; a later entry of the same name replaces an earlier one,
    // as Android reads the file.
    if (type == "null") {
      entries_.erase(key);
      continue;
    }
    Entry entry{type, ""};
    if (type == "string") {
      for (const pugi::xml_node& part : element.children())
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) entry.text += part.value();
    }
    entries_[key] = std::move(entry);
  }
  return true;
}

}  // namespace engine
