/*
 * Drops the start text on a press and opens the game-over panel when gameOver is raised. The flags
 * are static and outlive a scene, so Start has to reset them.
 */
#include "game/economy/PlayerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void PlayerManager::Start() {
  gameOver = false;
  isGameStarted = false;
  stop = true;
  stopp = true;
}

void PlayerManager::VisitReferences(engine::ReferenceMap& map) {
  map(startText);
  map(gameOverPanel);
  map(settingsPanel);
}

void PlayerManager::Update() {
  if (gameOver && stopp) {
    if (gameOverPanel) gameOverPanel->SetActive(true);
    gameOver = false;
  }
  if (engine::Input().pointerDown() && stop) {
    isGameStarted = true;
    if (startText) {
      engine::Destroy(startText);
      startText = nullptr;
    }
    StartRoutine(ClearStopAtEndOfFrame());
  }
}

engine::Routine PlayerManager::ClearStopAtEndOfFrame() {
  // stop stays true until the frame ends, so code running later in the frame of the press still
  // reads it as true.
  co_await engine::EndOfFrame();
  stop = false;
}

}  // namespace game
