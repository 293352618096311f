#include "game/content/CustomContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "game/content/ContentReader.h"

namespace game {

namespace {

constexpr int kLargestPrice = 1000000;
constexpr int kMostAds = 50;

std::string Text(const ContentNode& node, size_t longest) {
  std::string text = node.String();
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }) || text.size() > longest)
    node.Fail(fmt::format("needs 1 to {} characters, not all spaces", longest));
  return text;
}

// The mode a condition names: one that can be passed and has a boss, so not the custom mode.
int ModeNumber(const ContentNode& item, const char* key, const GameContent& game) {
  int last = static_cast<int>(game.modes.size()) - 1;
  int number = item.Int(key, 0, 0, last);
  if (number > 0 && game.modes[static_cast<size_t>(number)].isCustom)
    item[key].Fail(fmt::format("mode {} is the custom mode, which is never passed", number));
  return number;
}

CustomCharacterContent ReadCharacter(const ContentNode& item, const GameContent& game) {
  CustomCharacterContent c;
  c.name = Text(item["name"], 24);
  ContentNode setNode = item["set"];
  c.set = setNode.String();
  const PieceSetContent* set = game.FindSet(c.set);
  if (!set) setNode.Fail(fmt::format("there is no piece set \"{}\"", c.set));
  // A character's picture and collider sit on one part the builder can grow; 3D pieces have more.
  if (set->is3D) setNode.Fail(fmt::format("\"{}\" is a 3D set; characters are drawn like flat pieces", c.set));
  c.size = static_cast<FruitType>(item["size"].Int(0, kFruitTypeCount - 1));
  if (item.Has("voicePitch")) {
    float pitch = item["voicePitch"].Float();
    if (!std::isfinite(pitch) || pitch < -12 || pitch > 12) item["voicePitch"].Fail(fmt::format("{} is outside -12..12", pitch));
    c.voicePitch = pitch;
  }
  c.price = item.Int("price", 0, 0, kLargestPrice);
  c.adCount = item.Int("adCount", 0, 0, kMostAds);
  c.secret = ModeNumber(item, "secret", game);
  c.boss = ModeNumber(item, "boss", game);
  // The picker checks the mode before the boss: a boss condition beside a mode one would never count.
  if (c.secret > 0 && c.boss > 0) item["boss"].Fail("a character is earned by a mode or by a boss, not both");
  bool earned = c.secret > 0 || c.boss > 0;
  if (earned) c.notAvailableText = Text(item["notAvailableText"], 40);
  else if (item.Has("notAvailableText")) item["notAvailableText"].Fail("only a character earned in a mode says where");
  return c;
}

}  // namespace

CustomContent LoadCustomContent(const std::filesystem::path& directory, const GameContent& game) {
  ContentNode root = ContentNode::Load(directory / "custom.json");
  ContentNode slotsNode = root["slots"];
  std::vector<ContentNode> slots = slotsNode.Items();
  // The slot's place is its size.
  if (slots.size() != kFruitTypeCount)
    slotsNode.Fail(fmt::format("needs one slot per size ({}), not {}", kFruitTypeCount, slots.size()));
  CustomContent c;
  std::set<std::string> names;
  for (const ContentNode& slot : slots) {
    CustomSlotContent s;
    s.hidden = slot.Bool("hidden", false);
    ContentNode list = slot["characters"];
    for (const ContentNode& item : list.Items()) {
      s.characters.push_back(ReadCharacter(item, game));
      if (!names.insert(s.characters.back().name).second)
        item["name"].Fail(fmt::format("a second character is called \"{}\"", s.characters.back().name));
    }
    if (s.characters.empty()) list.Fail("needs at least one character");
    c.slots.push_back(std::move(s));
  }
  return c;
}

}  // namespace game
