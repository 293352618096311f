#pragma once
// A key of the saved progress with its type and the value it reads as while absent, declared
// once by the component that owns the key; everyone else reads and writes it through that.
#include <string>

namespace game {

struct StoredInt {
  std::string key;
  int absent = 0;

  int Get() const;
  void Set(int value) const;
};

struct StoredFloat {
  std::string key;
  float absent = 0;

  float Get() const;
  void Set(float value) const;
};

// A switch stored as 1 (on) or 0 (off); any other stored value reads as off.
struct StoredFlag {
  std::string key;
  bool absent = false;

  bool Get() const;
  void Set(bool on) const;
};

// A text value, absent until it is first written.
struct StoredString {
  std::string key;

  bool Has() const;
  std::string Get() const;
  void Set(const std::string& value) const;
};

// The Japanese variant is on. The loader's menu settles it at the first start; the field and the
// modes read it, and as they sit below the menu in the folder order the key is declared here.
inline const StoredFlag japanOnKey{"JapanOn"};

// The best match score of the current task period. The score keeps it; the task store, below the
// score in the folder order, sets it back to 0 when it starts every task over.
inline const StoredInt newBestScoreKey{"newBestScoreKey"};

}  // namespace game
