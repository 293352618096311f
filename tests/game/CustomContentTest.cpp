// The shipped catalogue of custom characters, and how a wrong custom.json is reported.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/content/ContentReader.h"
#include "game/content/CustomContent.h"
#include "game/content/GameContent.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const GameContent& Game() {
  static const GameContent game = LoadGameContent(ContentDirectory());
  return game;
}

TEST(CustomContentTest, EverySizeOffersAtLeastThreeCharactersFreePricedAdsAndEarnedAmongThem) {
  CustomContent c = LoadCustomContent(ContentDirectory(), Game());
  // Asserted, not just expected, so the loop below does not run over a list of the wrong length.
  ASSERT_EQ(c.slots.size(), static_cast<size_t>(kFruitTypeCount));
  size_t total = 0;
  int priced = 0, ads = 0, secrets = 0, bosses = 0;
  for (const CustomSlotContent& slot : c.slots) {
    EXPECT_GE(slot.characters.size(), 3u);
    total += slot.characters.size();
    // Every size has a free character, so a set can be built at the first start.
    EXPECT_EQ(slot.characters[0].price + slot.characters[0].adCount + slot.characters[0].secret + slot.characters[0].boss, 0);
    for (const CustomCharacterContent& ch : slot.characters) {
      // Each comparison adds 0 or 1, so these tallies count characters, not coins or
      // advertisements, and a character may count in more than one.
      priced += ch.price > 0;
      ads += ch.adCount > 0;
      secrets += ch.secret > 0;
      bosses += ch.boss > 0;
    }
  }
  EXPECT_GE(total, 40u);
  EXPECT_GT(priced, 0);
  EXPECT_GT(ads, 0);
  EXPECT_GT(secrets, 0);
  EXPECT_GT(bosses, 0);
}

// The temporary folder holds custom.json alone; the game content passed to the loader comes from
// the real folder through Game().
class CustomContentErrorTest : public ::testing::Test {
 protected:
  // Only names the folder, by process id; ErrorAfter creates it.
  CustomContentErrorTest() : dir_(fs::temp_directory_path() / ("mergedrop_custom_errors_" + std::to_string(getpid()))) {}
  ~CustomContentErrorTest() override { fs::remove_all(dir_); }

  // Begins each time with the real custom.json, so no case sees the edits of another.
  std::string ErrorAfter(const std::function<void(json&)>& change) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    json j = json::parse(std::ifstream(ContentDirectory() / "custom.json"));
    change(j);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir_ / "custom.json") << j.dump(2);
    try {
      LoadCustomContent(dir_, Game());
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  }

  fs::path dir_;
};

TEST_F(CustomContentErrorTest, NamesTheFileTheJsonPathAndTheReason) {
  struct Case {
    std::function<void(json&)> change;
    const char* says;
  };
  // The declared json& matters: a deduced return type would hand back a copy and the edits would
  // be lost. The slot and index must exist, since indexing past the end of non-const JSON adds
  // null elements.
  auto character = [](json& j, int slot, int index) -> json& { return j["slots"][slot]["characters"][index]; };
  // The cases lean on the real catalogue's order. The first character of slot 0 is called Pip, and
  // the third is already earned by a mode and has a notAvailableText.
  const Case cases[] = {
      {[](json& j) { j["slots"].erase(12); }, "/slots: needs 13 slots, one per size, not 12"},
      {[](json& j) { j["slots"][3]["characters"] = json::array(); }, "/slots/3/characters: needs 1 to 64 characters, not 0"},
      {[&](json& j) { character(j, 2, 1)["name"] = character(j, 0, 0)["name"]; },
       "/slots/2/characters/1/name: a second character is called \"Pip\""},
      {[&](json& j) { character(j, 0, 0)["name"] = "   "; }, "/slots/0/characters/0/name: needs 1 to 24 characters"},
      {[&](json& j) { character(j, 1, 0)["set"] = "moon"; }, "/slots/1/characters/0/set: there is no piece set \"moon\""},
      {[&](json& j) { character(j, 1, 0)["set"] = "critters"; },
       "/slots/1/characters/0/set: \"critters\" is a 3D set; characters are drawn like flat pieces"},
      {[&](json& j) { character(j, 4, 0)["size"] = 13; }, "/slots/4/characters/0/size: 13 is outside 0..12"},
      {[&](json& j) { character(j, 4, 0).erase("size"); }, "/slots/4/characters/0/size: missing"},
      {[&](json& j) { character(j, 0, 1)["price"] = -5; }, "/slots/0/characters/1/price: -5 is outside 0..1000000"},
      {[&](json& j) { character(j, 0, 1)["price"] = 1.5; }, "/slots/0/characters/1/price: expected a whole number"},
      {[&](json& j) { character(j, 0, 1)["adCount"] = "3"; }, "/slots/0/characters/1/adCount: expected a whole number"},
      {[&](json& j) { character(j, 0, 0)["voicePitch"] = 40; }, "/slots/0/characters/0/voicePitch: 40 is outside -12..12"},
      {[&](json& j) { character(j, 0, 0)["secret"] = 16; }, "/slots/0/characters/0/secret: 16 is outside 0..15"},
      {[&](json& j) { character(j, 0, 0)["boss"] = 15; }, "/slots/0/characters/0/boss: mode 15 is the custom mode"},
      {[&](json& j) {
         // This character already has its mode, so adding a boss is enough to give it both.
         character(j, 0, 2)["boss"] = 3;
       },
       "/slots/0/characters/2/boss: a character is earned by a mode or by a boss, not both"},
      {[&](json& j) { character(j, 0, 2).erase("notAvailableText"); }, "/slots/0/characters/2/notAvailableText: missing"},
      {[&](json& j) { character(j, 0, 0)["notAvailableText"] = "LAGOON"; },
       "/slots/0/characters/0/notAvailableText: only a character earned in a mode says where"},
      {[](json& j) { j["slots"][5]["hidden"] = 1; }, "/slots/5/hidden: expected true or false"},
      {[&](json& j) { character(j, 6, 1)["prize"] = 10; }, "/slots/6/characters/1/prize: not a known key"},
  };
  for (const Case& c : cases) {
    std::string error = ErrorAfter(c.change);
    // Searches instead of comparing whole texts, so the folder before the file name and anything
    // after the reason do not matter.
    EXPECT_NE(error.find("custom.json: " + std::string(c.says)), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace game
