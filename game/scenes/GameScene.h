#pragma once
// The game scene ("WobbinsScene", build index 1): container, dropper, pieces, managers and the
// canvas, assembled from the content. What it is built from is made once and reused by every
// load of the scene.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/art/ArtCache.h"
#include "game/content/GameContent.h"
#include "game/content/ShellContent.h"
#include "game/core/SceneIds.h"
#include "game/scenes/PieceTemplates.h"
#include "game/sound/EffectClips.h"

namespace engine {
class AnimatorController;
class AudioSource;
class Camera;
class Canvas;
class Image;
class LineRenderer;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BuildYourOwnManager;
class BuildYourOwnManager1;
class CollectablesManager;
class ModesManager;

struct GameAssets {
  explicit GameAssets(GameContent loaded);
  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;

  GameContent content;
  // The pictures and meshes painted for these assets, on first use by any builder; they go with
  // the assets.
  mutable art::ArtCache art;
  PieceCatalogue pieces;
  std::unique_ptr<engine::GameObject> mergeEffect;
  std::unique_ptr<engine::GameObject> coinIcon;
  std::unique_ptr<engine::GameObject> puzzleIcon;
  std::shared_ptr<const engine::AnimatorController> handController;
  std::shared_ptr<const engine::AnimatorController> hookController;
  EffectClips sounds;
};

// The container's body, which the shake rocks, and its parts in the order they are built.
struct Container {
  engine::GameObject* body;
  engine::GameObject* wallLeft;
  engine::GameObject* wallRight;
  engine::GameObject* floor;
  engine::GameObject* lid;
};

// What the field's part of the scene holds for the builders after it: they hang their objects on
// these and hand them to the components they add.
struct GameField {
  engine::Camera* camera;
  Container container;
  engine::LineRenderer* spawnLine;
  // The game-over line as drawn.
  engine::SpriteRenderer* deadLine;
  engine::Canvas* canvas;
  engine::Image* coinCounter;
  engine::Image* puzzleCounter;
  CollectablesManager* wallet;
  ModesManager* modes;
  // The builder of the player's own set, one or the other; its slots (and the full one's
  // container) come from the custom set's part of the scene.
  BuildYourOwnManager* builder;
  BuildYourOwnManager1* simpleBuilder;
  // The source the merge and drop sounds play on.
  engine::AudioSource* effects;
};

GameField BuildGameScene(engine::Scene& scene, const GameAssets& assets,
                         CustomSetBuilder customSetBuilder = CustomSetBuilder::Full);

}  // namespace game
