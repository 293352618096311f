#pragma once
// The score of the running match, the best score ever and the best score of the task period.
// One per scene load, so every match starts from 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"
#include "game/core/StoredKey.h"

namespace engine {
class Text;
}

namespace game {

class ScoreManager : public engine::Behaviour<ScoreManager> {
 public:
  static inline ScoreManager* Instance = nullptr;
  // The best match score ever; the best of the current task period is newBestScoreKey.
  static inline const StoredInt bestScoreKey{"bestScoreKey"};

  engine::Text* gameScoreText = nullptr;
  engine::Text* gameScoreTextGameOver = nullptr;
  engine::Text* gameScoreTextGameOverFinish = nullptr;
  engine::Text* menuBestScoreText = nullptr;
  engine::Text* menuBestScoreTextFinish = nullptr;
  int score = 0;
  int bestScore = 0;
  // Best match score since the tasks were last reset.
  int newBestScore = 0;
  // The 3000, 5000 and 10000 marks not yet reported in this match.
  bool points2500 = true;
  bool points5000 = true;
  bool points10000 = true;
  // The finished-match tasks were already counted in this match.
  bool gameOver = false;
  int currentModeIndex = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  int ReturnScore() const { return score; }
  // The task period ended.
  void ResetNewBestScore();

  // Points a merge that produced `fruitType` is worth.
  static int PointsFor(FruitType fruitType);

 private:
  void MergeProcessedCallback(FruitType fruitType, engine::Vec2 unused);
  void GameStateChangedCallback(GameState gameState);
  void ModeChangeCallabck();
  void CalculateBestScore();
  void SaveBestScores();
  void AddProgressPointsAchievements();
  void AddProgressPointsFinishAchievements();
  void UpdateScoreText();
  void UpdateBestScoreText();
  void ReadModeIndex();

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
