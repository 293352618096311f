#pragma once
// The earlier edition's preference store, read once to carry the player's progress over.
#include <string>

namespace engine {

// What one read gave: the stored text, or the default together with why the read failed.
struct LegacyPrefsRead {
  std::string value;
  std::string failure;
  // The store held the key: the value is the earlier edition's, not the default.
  bool stored = false;

  bool ok() const { return failure.empty(); }
};

class LegacyPrefsReader {
 public:
  LegacyPrefsReader() = default;
  LegacyPrefsReader(const LegacyPrefsReader&) = delete;
  LegacyPrefsReader& operator=(const LegacyPrefsReader&) = delete;
  virtual ~LegacyPrefsReader() = default;

  // The text stored under `key` in the preferences named `file`. A missing store or key gives
  // the default and no failure; a key holding another type is a failure.
  virtual LegacyPrefsRead GetString(const std::string& file, const std::string& key, const std::string& defaultValue) = 0;
};

}  // namespace engine
