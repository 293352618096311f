#pragma once
// What the game scene is built from: the modes with their piece sets, the look and body of the
// pieces, the scene values and the build's service settings (content/modes.json, pieces.json,
// scene.json, services.json).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/GameTypes.h"

namespace game {

struct PieceBodyContent {
  float radius0 = 0.378f;  // radius of the smallest size
  float growthPerSize = 1.122462f;  // each size is this much wider than the one before
  float density = 1;
  float friction = 0.35f;
  float restitution = 0.05f;
  float linearDamping = 0.1f;
  float angularDamping = 0.6f;

  // Radius of a piece of size n: radius0 * growthPerSize^n.
  float Radius(FruitType size) const;
};

// The two small limbs hinged to a 3D piece.
struct RagdollContent {
  float partRadius = 0.28f;  // fraction of the piece's radius
  float partOffset = 0.8f;  // distance from the centre, as a fraction of the radius
  float partDensity = 0.25f;
  float limbAngle = 35;  // degrees either side of straight up
};

struct PieceSetContent {
  std::string name;
  bool is3D = false;
  bool eyesInverse = false;
  std::string eyes;  // "dots", "round" or "sleepy"
  std::vector<engine::Color> palette;  // one colour per size
};

struct ModeContent {
  std::string modeName;
  std::string set;
  bool is3d = false;
  bool isCustom = false;
  int jp = 0;  // 1-based index into fruitsJp, 0 for none
  int spawnable = 5;  // the droppable sizes are the smallest ones
  // The largest size a merge reaches: modes above index 6 go two sizes further.
  FruitType largest = FruitType::Unspe;
};

struct JpSetContent {
  std::string set;
  int spawnable = 5;
};

struct SceneContent {
  float gravity = -11;
  float fixedDeltaTime = 1.0f / 60.0f;
  engine::Vec3 cameraPosition{0, -0.6f, -10};
  float orthographicSize = 5;
  float innerHalfWidth = 2.4f;
  float floorY = -4.5f;
  float lidY = 4.1f;  // the lid capac closes the container above the dropper
  float wallThickness = 0.3f;
  float wallFriction = 0.3f;
  float spawnDelay = 0.6f;
  float speed = 18;
  float spatiu = 2.4f;
  std::vector<std::string> laserIgnoresLayers;
  int initialParticlePoolSize = 2;
  float pushRadius = 1.6f;
  engine::Vec2 minMaxPushMagnitude{60, 240};
  float pushMagnitude = 60;
  float deadLineY = 1.55f;
  float durationThreshold = 3;
};

// Settings of the build for the advertising SDK.
struct AdsContent {
  std::string sdkKey;  // 86 letters, digits and hyphens
  std::string rewardedAdUnitId;  // 16 lower-case hexadecimal digits
};

struct GameContent {
  PieceBodyContent body;
  RagdollContent ragdoll;
  std::vector<PieceSetContent> sets;
  std::vector<ModeContent> modes;
  std::vector<JpSetContent> fruitsJp;
  SceneContent scene;
  AdsContent ads;

  const PieceSetContent* FindSet(const std::string& name) const;
};

struct ContentFiles;

// The files the game scene is read from: pieces.json, modes.json, scene.json, services.json.
const std::vector<std::string>& GameContentFiles();

// Reads the game's content from the texts of its files, touching nothing else; throws
// ContentError naming the file, the JSON path and the reason.
GameContent ReadGameContent(const ContentFiles& files);

// The same from the files in `directory`.
GameContent LoadGameContent(const std::filesystem::path& directory);

// The folder the game's content is read from: $MERGEDROP_CONTENT_DIR when set, else the
// project's content/ folder.
std::filesystem::path ContentDirectory();

}  // namespace game
