#pragma once
// What the build world is built from (content/world.json): its areas in the order the player
// reaches them. An area is a place (the garden, the kitchen...) with the colours of its sky and
// the objects the player reveals there, one after another; a placeholder area ("coming soon")
// has a name and a place but nothing to reveal.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// The places an area can be: each is painted behind the area's objects.
enum class WorldPlace { Garden, Kitchen, ToyShop, Beach, Campsite, Construction };

// The objects the art can paint.
enum class WorldShape {
  FlowerBed, Bench, Birdhouse, Fountain, AppleTree,
  Lamp, Shelf, Stove, Fridge, Table,
  Blocks, Ball, TeddyBear, RockingHorse, ToyTrain,
  Sandcastle, Parasol, DeckChair, PalmTree, Sailboat,
  Lantern, Campfire, Tent, Canoe,
};

// How a revealed object moves about: swaying from its foot, bobbing up and down, pulsing, or
// standing still (it has no "Moving" animation at all).
enum class WorldMotion { None, Sway, Bob, Pulse };

const char* ToString(WorldPlace place);
const char* ToString(WorldShape shape);
const char* ToString(WorldMotion motion);

struct WorldObjectContent {
  WorldShape shape = WorldShape::Bench;
  // Puzzle points that reveal the whole object.
  int unlockCost = 100;
  // Where the object stands (the middle of its foot), in the area's world units.
  engine::Vec2 position{0.0f};
  // Its width in world units; the height follows from the picture.
  float width = 1;
  WorldMotion motion = WorldMotion::None;
};

struct WorldAreaContent {
  // Prefix of the area's stored keys; empty for a placeholder area.
  std::string managerID;
  // Shown in the scene's area-name text.
  std::string name;
  WorldPlace place = WorldPlace::Garden;
  engine::Color topColor;
  engine::Color bottomColor;
  // In reveal order; none for a placeholder area.
  std::vector<WorldObjectContent> objects;

  bool comingSoon() const { return managerID.empty(); }
};

struct WorldContent {
  std::vector<WorldAreaContent> areas;

  // The areas that have objects to reveal.
  int RevealableAreaCount() const;
};

// The room an area's objects stand in, in world units around the area's centre: every object
// stands inside it.
inline constexpr float kWorldAreaHalfWidth = 4.0f;
inline constexpr float kWorldAreaLowest = -4.0f;
inline constexpr float kWorldAreaHighest = 4.5f;

struct ContentFiles;

// Reads world.json from `files`, touching nothing else; throws ContentError naming the file, the
// JSON path and the reason.
WorldContent ReadWorldContent(const ContentFiles& files);

// The same from world.json in `directory`.
WorldContent LoadWorldContent(const std::filesystem::path& directory);

}  // namespace game
