#pragma once
// Reads an Android shared-preferences file, the form the earlier edition's store takes on the
// device:
//   <map><string name="SettingsJS">{&quot;shakes&quot;:3}</string><int name="n" value="2" /></map>
// As on Android the file holds the preferences named after it: ".../Cocos2dxPrefsFile.xml"
// answers for "Cocos2dxPrefsFile". The file comes from outside the game, so it is read at most
// once, only up to kMaxFileBytes, and anything it gets wrong (unreadable, too large, not XML, no
// <map>) makes every read fail with that reason, as the device's bridge fails. XML entities beyond the five predefined ones
// and character references are never expanded.
#include <cstdint>
#include <filesystem>
#include <map>

#include "engine/services/LegacyPrefsReader.h"

namespace engine {

class SharedPrefsXmlReader : public LegacyPrefsReader {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 4 << 20;

  // An empty path: this device has no earlier edition, every read gives its default.
  explicit SharedPrefsXmlReader(std::filesystem::path file = {}) : file_(std::move(file)) {}

  LegacyPrefsRead GetString(const std::string& file, const std::string& key, const std::string& defaultValue) override;

  const std::filesystem::path& path() const { return file_; }

 private:
  struct Entry {
    std::string type;  // the element name: string, int, long, float, boolean, set
    std::string text;  // of a string
  };

  void Load();
  bool Parse(const std::string& bytes);

  std::filesystem::path file_;
  bool loaded_ = false;
  std::string loadFailure_;
  std::map<std::string, Entry> entries_;
};

}  // namespace engine
