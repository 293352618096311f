#pragma once
// The game scene ("WobbinsScene", build index 1): container, dropper, pieces, managers and the
// canvas, assembled from the content. What it is built from is made once and reused by every
// load of the scene.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/content/GameContent.h"
#include "game/core/SceneIds.h"
#include "game/scenes/PieceTemplates.h"
#include "game/sound/EffectClips.h"

namespace engine {
class AnimatorController;
}  // namespace engine

namespace game {

struct GameAssets {
  explicit GameAssets(GameContent loaded);
  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;

  GameContent content;
  PieceCatalogue pieces;
  std::unique_ptr<engine::GameObject> mergeEffect;
  std::unique_ptr<engine::GameObject> coinIcon;
  std::unique_ptr<engine::GameObject> puzzleIcon;
  std::shared_ptr<const engine::AnimatorController> handController;
  std::shared_ptr<const engine::AnimatorController> hookController;
  EffectClips sounds;
};

void BuildGameScene(engine::Scene& scene, const GameAssets& assets);

}  // namespace game
