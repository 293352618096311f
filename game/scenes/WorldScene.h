#pragma once
// The build world ("BuildWorld", build index 2), assembled from content/world.json: the camera
// under the sky gradient, the screens (the area's name, the points, the reveal button with the
// area's progress, the step buttons and the way back), and the area sequence with the flying
// coins and the completion effects. Also the game scene's entry to it. What the scene is built
// from is made once and reused by every load.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/art/ArtCache.h"
#include "game/content/WorldContent.h"
#include "game/core/SceneIds.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"

namespace engine {
class AnimatorController;
class AudioClip;
class Button;
class Text;
}  // namespace engine

namespace game {

class WorldViewFit;

struct WorldAssets {
  explicit WorldAssets(WorldContent loaded);
  WorldAssets(const WorldAssets&) = delete;
  WorldAssets& operator=(const WorldAssets&) = delete;

  WorldContent content;
  // The pictures painted for the build world, on first use; they go with the assets.
  mutable art::ArtCache art;
  std::shared_ptr<const engine::AudioClip> spendLoop;
  std::shared_ptr<const engine::AudioClip> objectRevealed;
  std::shared_ptr<const engine::AudioClip> areaComplete;
  // A button pressed, as in the game scene.
  std::shared_ptr<const engine::AudioClip> click;
  // The animations of a revealable object and of a place's decorations, by how they move.
  std::map<WorldMotion, std::shared_ptr<const engine::AnimatorController>> objectControllers;
  std::map<WorldMotion, std::shared_ptr<const engine::AnimatorController>> decorationControllers;
  std::shared_ptr<const engine::AnimatorController> bannerController;
  std::shared_ptr<const engine::AnimatorController> counterController;
  // The flying coin.
  std::unique_ptr<engine::GameObject> coin;
  // One template per area, in order.
  std::vector<std::unique_ptr<engine::GameObject>> areas;
};

// What the screens hold for the area sequence.
struct WorldScreens {
  engine::Button* revealButton;
  engine::Text* points;
  engine::GameObject* previousButton;
  engine::GameObject* nextButton;
};

// The camera and the sky behind everything; the areas find the sky by its name as they blend it.
// The build world scene: its view, its screens, then the sequence of areas that uses both.
void BuildWorldScene(engine::Scene& scene, const WorldAssets& assets);

WorldViewFit& BuildWorldView(engine::Scene& scene, const WorldAssets& assets);
WorldScreens BuildWorldScreens(engine::Scene& scene, WorldViewFit& view, const WorldAssets& assets);
void BuildAreaSequence(engine::Scene& scene, const WorldScreens& screens, const WorldAssets& assets);

// The game scene's entry to the build world on the main menu, with its reminder dot, and the
// manager that decides whether it is offered.
void BuildWorldEntry(engine::Scene& scene, const GameField& field, const GameScreens& screens, const GameAssets& assets,
                     const WorldContent& world);

}  // namespace game
