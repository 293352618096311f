#pragma once
// The catalogue of characters the player builds a custom set from (content/custom.json): one
// list per size slot. A character is drawn like a size of one of the flat piece sets, has a voice
// of its own, and is free, bought with coins, earned with rewarded ads, or earned by passing a
// mode or beating its boss.
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/GameContent.h"
#include "game/core/GameTypes.h"

namespace game {

struct CustomCharacterContent {
  std::string name;
  // The flat piece set and size it is drawn like; its template is made for that size.
  std::string set;
  FruitType size = FruitType::Unu;
  // Semitones above (or below) the usual voice of its size.
  float voicePitch = 0;
  int price = 0;  // coins; 0: no coin price
  int adCount = 0;  // rewarded ads; 0: none
  int secret = 0;  // above 0: taken only once this mode has been passed
  int boss = 0;  // above 0: taken only once this mode's boss has been beaten
  // Where it is earned, shown after "FIRST UNBLOCK IN "; empty for characters with no condition.
  std::string notAvailableText;
};

struct CustomSlotContent {
  bool hidden = false;  // its characters stay out of the picker
  std::vector<CustomCharacterContent> characters;
};

struct CustomContent {
  // One per size, in size order.
  std::vector<CustomSlotContent> slots;
};

struct ContentFiles;

// Reads custom.json from `files`, checked against the sets and modes of `game`, touching nothing
// else; throws ContentError naming the file, the JSON path and the reason.
CustomContent ReadCustomContent(const ContentFiles& files, const GameContent& game);
// The same from custom.json in `directory`.
CustomContent LoadCustomContent(const std::filesystem::path& directory, const GameContent& game);

}  // namespace game
