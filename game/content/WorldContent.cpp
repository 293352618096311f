/*
 * Turns world.json into a WorldContent and refuses the file at the first value that breaks a rule.
 * ReadWorldContent walks the areas in file order and hands each to ReadArea, which hands its
 * objects to ReadObject; these check a value as they read it. Rules that span areas stay in
 * ReadWorldContent, because they need the areas accepted so far. The name tables at the top serve
 * both directions, so the ToString functions give the spelling the file uses.
 */
#include "game/content/WorldContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "game/content/ContentReader.h"

namespace game {

namespace {

// A new enum value needs a row here and a higher count. A count raised without its row leaves a
// null name, which Named would then compare with.
constexpr std::array<std::pair<WorldPlace, const char*>, 6> kPlaces{{
    {WorldPlace::Garden, "garden"},
    {WorldPlace::Kitchen, "kitchen"},
    {WorldPlace::ToyShop, "toyShop"},
    {WorldPlace::Beach, "beach"},
    {WorldPlace::Campsite, "campsite"},
    {WorldPlace::Construction, "construction"},
}};

constexpr std::array<std::pair<WorldShape, const char*>, 24> kShapes{{
    {WorldShape::FlowerBed, "flowerBed"},       {WorldShape::Bench, "bench"},
    {WorldShape::Birdhouse, "birdhouse"},       {WorldShape::Fountain, "fountain"},
    {WorldShape::AppleTree, "appleTree"},       {WorldShape::Lamp, "lamp"},
    {WorldShape::Shelf, "shelf"},               {WorldShape::Stove, "stove"},
    {WorldShape::Fridge, "fridge"},             {WorldShape::Table, "table"},
    {WorldShape::Blocks, "blocks"},             {WorldShape::Ball, "ball"},
    {WorldShape::TeddyBear, "teddyBear"},       {WorldShape::RockingHorse, "rockingHorse"},
    {WorldShape::ToyTrain, "toyTrain"},         {WorldShape::Sandcastle, "sandcastle"},
    {WorldShape::Parasol, "parasol"},           {WorldShape::DeckChair, "deckChair"},
    {WorldShape::PalmTree, "palmTree"},         {WorldShape::Sailboat, "sailboat"},
    {WorldShape::Lantern, "lantern"},           {WorldShape::Campfire, "campfire"},
    {WorldShape::Tent, "tent"},                 {WorldShape::Canoe, "canoe"},
}};

constexpr std::array<std::pair<WorldMotion, const char*>, 4> kMotions{{
    {WorldMotion::None, "none"},
    {WorldMotion::Sway, "sway"},
    {WorldMotion::Bob, "bob"},
    {WorldMotion::Pulse, "pulse"},
}};

// Compares row by row, so the order of a table is free; a value without a row gives an empty
// string.
template <class E, size_t N>
const char* NameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return "";
}

// The match is exact, letter case included: "toyShop" is found and "toyshop" is not.
template <class E, size_t N>
std::optional<E> Named(const std::array<std::pair<E, const char*>, N>& table, std::string_view name) {
  for (const auto& [v, n] : table)
    if (name == n) return v;
  return std::nullopt;
}

// Joins the table's names for an error message, as in "none, sway, bob, pulse".
template <class E, size_t N>
std::string NameList(const std::array<std::pair<E, const char*>, N>& table) {
  std::string names;
  for (const auto& [v, n] : table) names += (names.empty() ? "" : ", ") + std::string(n);
  return names;
}

// Fail has to leave by throwing: the last line reads the value without another check.
template <class E, size_t N>
E ReadName(const ContentNode& node, const std::array<std::pair<E, const char*>, N>& table, const char* what) {
  std::string name = node.String();
  std::optional<E> value = Named(table, name);
  if (!value) node.Fail(fmt::format("{} is not a {} ({})", Shown(name), what, NameList(table)));
  return *value;
}

// The length is counted in bytes, so a letter that UTF-8 stores in two bytes uses two of the
// limit.
std::string Text(const ContentNode& node, size_t longest) {
  std::string text = node.String();
  if (text.empty() || text.size() > longest) node.Fail(fmt::format("needs 1 to {} characters", longest));
  return text;
}

WorldObjectContent ReadObject(const ContentNode& item) {
  item.Object({"shape", "cost", "position", "width", "motion"});
  WorldObjectContent o;
  o.shape = ReadName(item["shape"], kShapes, "shape");
  o.unlockCost = item["cost"].Int(1, 1000000);
  // Exactly two items are asked for, which is what makes xy[0] and xy[1] valid below.
  std::vector<ContentNode> xy = item["position"].Items(2, 2, "numbers");
  // Only the middle of the foot is held inside the area. The width is checked by itself, so an
  // object 2 wide at x = 4 reaches to x = 5.
  o.position = {xy[0].Float(-kWorldAreaHalfWidth, kWorldAreaHalfWidth), xy[1].Float(kWorldAreaLowest, kWorldAreaHighest)};
  o.width = item["width"].Float(0.3f, 2 * kWorldAreaHalfWidth);
  o.motion = item.Has("motion") ? ReadName(item["motion"], kMotions, "motion") : WorldMotion::None;
  return o;
}

// A placeholder returns before managerID is filled, and other areas cannot have an empty one
// because Text refuses it. That keeps WorldAreaContent::comingSoon(), which tests for an empty
// managerID, in step with the file's flag.
WorldAreaContent ReadArea(const ContentNode& item) {
  item.Object({"name", "place", "topColor", "bottomColor", "comingSoon", "managerID", "objects"});
  WorldAreaContent a;
  a.name = Text(item["name"], 40);
  a.place = ReadName(item["place"], kPlaces, "place");
  a.topColor = item["topColor"].Color();
  a.bottomColor = item["bottomColor"].Color();
  if (item.Bool("comingSoon", false)) {
    // Nothing to reveal and nothing stored.
    if (item.Has("managerID")) item["managerID"].Fail("a coming-soon area stores nothing and has no managerID");
    if (item.Has("objects")) item["objects"].Fail("a coming-soon area has nothing to reveal");
    return a;
  }
  ContentNode id = item["managerID"];
  a.managerID = Text(id, 32);
  // Its stored keys are the ID followed by "Object...": letters and digits keep them apart.
  if (!std::all_of(a.managerID.begin(), a.managerID.end(), [](unsigned char c) { return std::isalnum(c); }))
    id.Fail(fmt::format("{} must be letters and digits only", Shown(a.managerID)));
  // File order becomes the reveal order.
  for (const ContentNode& object : item["objects"].Items(1, 12, "objects")) a.objects.push_back(ReadObject(object));
  return a;
}

}  // namespace

const char* ToString(WorldPlace place) { return NameOf(kPlaces, place); }
const char* ToString(WorldShape shape) { return NameOf(kShapes, shape); }
const char* ToString(WorldMotion motion) { return NameOf(kMotions, motion); }

int WorldContent::RevealableAreaCount() const {
  return static_cast<int>(std::count_if(areas.begin(), areas.end(), [](const WorldAreaContent& a) { return !a.comingSoon(); }));
}

// The lambda fills c by reference while the file is read; an exception on the way leaves the
// caller with no half-read world.
WorldContent ReadWorldContent(const ContentFiles& files) {
  WorldContent c;
  files.Read("world.json", [&](const ContentNode& root) {
    root.Object({"areas"});
    std::set<std::string> ids;
    for (const ContentNode& item : root["areas"].Items(1, 32, "areas")) {
      WorldAreaContent area = ReadArea(item);
      if (!area.comingSoon()) {
        // An area is entered from the one before it: one after a placeholder could never open.
        if (!c.areas.empty() && c.areas.back().comingSoon())
          item.Fail("an area with objects cannot follow a coming-soon area");
        // The set compares IDs with their letter case, so "Garden" and "garden" count as two
        // areas.
        if (!ids.insert(area.managerID).second)
          item["managerID"].Fail(fmt::format("a second area stores its progress as \"{}\"", area.managerID));
      } else if (c.areas.empty()) {
        item.Fail("the first area, where the build world opens, needs objects to reveal");
      }
      // Added only after the checks, so back() above is still the area before this one. The move
      // comes last because the checks read area.managerID.
      c.areas.push_back(std::move(area));
    }
  });
  return c;
}

WorldContent LoadWorldContent(const std::filesystem::path& directory) {
  return ReadWorldContent(ContentFiles::FromDirectory(directory, {"world.json"}));
}

}  // namespace game
