#pragma once
// The custom set's part of the game scene: the builder's thirteen slots filled with the
// catalogue's characters, and the inactive container its grown copies wait in. The characters'
// templates and voices are made once and reused by every load of the scene.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/content/CustomContent.h"
#include "game/scenes/GameScene.h"
#include "game/sound/Synth.h"

namespace game {

struct CustomAssets {
  // The characters are drawn with the game's pieces' art and body.
  CustomAssets(CustomContent loaded, const GameAssets& game);
  CustomAssets(const CustomAssets&) = delete;
  CustomAssets& operator=(const CustomAssets&) = delete;

  CustomContent content;
  // Per slot, per character, in the content's order.
  std::vector<std::vector<std::unique_ptr<engine::GameObject>>> templates;
  std::vector<std::vector<synth::Clip>> voices;
};

void BuildCustomSet(engine::Scene& scene, const GameField& field, const CustomAssets& assets);

}  // namespace game
