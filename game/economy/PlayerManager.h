#pragma once
// The start screen's hint: the first press of the scene takes the start text away. It also
// opens the game-over panel when its flag is raised.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class PlayerManager : public engine::Behaviour<PlayerManager> {
 public:
  static inline bool gameOver = false;
  static inline bool isGameStarted = false;
  static inline bool stop = true;
  static inline bool stopp = true;

  engine::GameObject* startText = nullptr;
  engine::GameObject* gameOverPanel = nullptr;
  engine::GameObject* settingsPanel = nullptr;

  void Start() override;
  void Update() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  engine::Routine ClearStopAtEndOfFrame();
};

}  // namespace game
