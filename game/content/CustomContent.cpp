/*
 * Turns custom.json into a CustomContent, checking each character against the sets and modes of a
 * GameContent that must be loaded first. ReadCustomContent walks the slots in file order and hands
 * their characters to ReadCharacter, which leans on Text and ModeNumber for names and conditions.
 * The first broken rule throws through Fail, so a caller gets a whole catalogue or an exception,
 * not part of one.
 */
#include "game/content/CustomContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "game/content/ContentReader.h"

namespace game {

namespace {

constexpr int kLargestPrice = 1000000;
constexpr int kMostAds = 50;

// `longest` counts bytes, so an accented letter in UTF-8 takes two of them. all_of is true for an
// empty text, which refuses that as well.
std::string Text(const ContentNode& node, size_t longest) {
  std::string text = node.String();
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }) || text.size() > longest)
    node.Fail(fmt::format("needs 1 to {} characters, not all spaces", longest));
  return text;
}

// The mode a condition names: one that can be passed and has a boss, so not the custom mode.
int ModeNumber(const ContentNode& item, const char* key, const GameContent& game) {
  int last = static_cast<int>(game.modes.size()) - 1;
  // A missing key reads as 0, which means no condition, so mode 0 cannot serve as one. With 18
  // modes, 1 to 17 can be named.
  int number = item.Int(key, 0, 0, last);
  if (number > 0 && game.modes[static_cast<size_t>(number)].isCustom)
    item[key].Fail(fmt::format("mode {} is the custom mode, which is never passed", number));
  return number;
}

CustomCharacterContent ReadCharacter(const ContentNode& item, const GameContent& game) {
  item.Object({"name", "set", "size", "voicePitch", "price", "adCount", "secret", "boss", "notAvailableText"});
  CustomCharacterContent c;
  c.name = Text(item["name"], 24);
  ContentNode setNode = item["set"];
  c.set = setNode.String();
  const PieceSetContent* set = game.FindSet(c.set);
  if (!set) setNode.Fail(fmt::format("there is no piece set {}", Shown(c.set)));
  // A character's picture and collider sit on one part the builder can grow; 3D pieces have more.
  if (set->is3D) setNode.Fail(fmt::format("\"{}\" is a 3D set; characters are drawn like flat pieces", c.set));
  c.size = static_cast<FruitType>(item["size"].Int(0, kFruitTypeCount - 1));
  // Twelve semitones are an octave, so a voice moves at most one octave either way. Without the
  // key the pitch stays 0.
  if (item.Has("voicePitch")) c.voicePitch = item["voicePitch"].Float(-12, 12);
  c.price = item.Int("price", 0, 0, kLargestPrice);
  c.adCount = item.Int("adCount", 0, 0, kMostAds);
  c.secret = ModeNumber(item, "secret", game);
  c.boss = ModeNumber(item, "boss", game);
  // The picker checks the mode before the boss: a boss condition beside a mode one would never count.
  if (c.secret > 0 && c.boss > 0) item["boss"].Fail("a character is earned by a mode or by a boss, not both");
  // The text goes with the condition: `secret` 3 makes it required, while a character with only a
  // price must leave it out.
  bool earned = c.secret > 0 || c.boss > 0;
  if (earned) c.notAvailableText = Text(item["notAvailableText"], 40);
  else if (item.Has("notAvailableText")) item["notAvailableText"].Fail("only a character earned in a mode says where");
  return c;
}

}  // namespace

CustomContent ReadCustomContent(const ContentFiles& files, const GameContent& game) {
  CustomContent c;
  files.Read("custom.json", [&](const ContentNode& root) {
    root.Object({"slots"});
    // The slot's place is its size.
    std::vector<ContentNode> slots = root["slots"].Items(kFruitTypeCount, kFruitTypeCount, "slots, one per size");
    // Declared outside the slot loop, so a name must be unique in the whole catalogue and not just
    // in its slot. Case counts: "Ana" and "ana" are two names.
    std::set<std::string> names;
    for (const ContentNode& slot : slots) {
      slot.Object({"hidden", "characters"});
      CustomSlotContent s;
      s.hidden = slot.Bool("hidden", false);
      for (const ContentNode& item : slot["characters"].Items(1, 64, "characters")) {
        s.characters.push_back(ReadCharacter(item, game));
        if (!names.insert(s.characters.back().name).second)
          item["name"].Fail(fmt::format("a second character is called {}", Shown(s.characters.back().name)));
      }
      c.slots.push_back(std::move(s));
    }
  });
  return c;
}

CustomContent LoadCustomContent(const std::filesystem::path& directory, const GameContent& game) {
  return ReadCustomContent(ContentFiles::FromDirectory(directory, {"custom.json"}), game);
}

}  // namespace game
