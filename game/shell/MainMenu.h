#pragma once
// The loader scene's start-up: resets the per-run keys, settles once per installation whether
// the Japanese variant is on, starts the background music as the player's switch says, and loads
// the game scene behind a loading panel that fades away once the scene is there. Its object then
// outlives every scene load and runs the faded changes to and from the build world.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/StoredKey.h"

namespace engine {
class AudioSource;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace game {

class MainMenu : public engine::Behaviour<MainMenu> {
 public:
  static inline MainMenu* Instance = nullptr;
  // The first-install check has run.
  static inline const StoredFlag playFirstKey{"PlayFirst"};

  engine::GameObject* loadingPanel = nullptr;
  // Its object is named "BgMusic": the audio switches of later scenes find it by that name.
  engine::AudioSource* bgMusic = nullptr;
  engine::CanvasGroup* loadingPanelCanvas = nullptr;
  engine::CanvasGroup* fadeCanvas = nullptr;
  int modestart = 76;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Faded change to the scene with this build index.
  void BuilWorld(int sceneIndex);

 private:
  // The start-up steps; run again when the loader scene is loaded a second time (a progress
  // reset), so the game starts over as on a fresh installation.
  void StartUp();
  void CheckFirstInstall();
  engine::Routine Loading();
  engine::Routine LoadingPanelFade();
  engine::Routine BuildWorldTransition(int sceneIndex);
};

}  // namespace game
