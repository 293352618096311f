/*
 * Turns merges into points and, at game over, into best scores, task progress and a leaderboard
 * report. Each processed merge goes through PointsFor into score, then to the labels and the three
 * marks. Game over compares score with both bests before the labels and the tasks read them. Awake
 * loads the stored bests and subscribes, and the subscriptions last until OnDestroy.
 */
#include "game/economy/ScoreManager.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/Counter.h"
#include "game/economy/ModesManager.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"
#include "game/services/LeaderBoard.h"
#include "game/tasks/AchievementManager.h"

namespace game {

namespace {

// Points by the size a merge produced, Doi to Doispe; the largest pair is worth 65, not 66.
constexpr std::array<int, 11> kMergePoints{1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 65};

void Show(engine::Text* label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

int ScoreManager::PointsFor(FruitType fruitType) {
  int size = static_cast<int>(fruitType);
  // The table starts at enum value 1: value 1 reads index 0 for 1 point, value 11 reads index 10
  // for 65. Values outside 1 to 11 are worth 0 instead of reading past the array.
  return size >= 1 && size <= 11 ? kMergePoints[static_cast<size_t>(size - 1)] : 0;
}

void ScoreManager::Awake() {
  // An instance that fails the claim leaves before it subscribes, so it adds no points and counts
  // no match.
  if (!engine::ClaimInstance(Instance, this)) return;
  bestScore = bestScoreKey.Get();
  newBestScore = newBestScoreKey.Get();
  subscriptions_.push_back(
      MergeManager::onMergeProcessed.Subscribe([this](FruitType t, engine::Vec2 p) { MergeProcessedCallback(t, p); }));
  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { GameStateChangedCallback(s); }));
  subscriptions_.push_back(ModesManager::onModeChange.Subscribe([this] { ModeChangeCallabck(); }));
}

void ScoreManager::Start() {
  UpdateScoreText();
  UpdateBestScoreText();
  ReadModeIndex();
}

void ScoreManager::OnDestroy() {
  subscriptions_.clear();
  engine::ReleaseInstance(Instance, this);
}

void ScoreManager::VisitReferences(engine::ReferenceMap& map) {
  map(gameScoreText);
  map(gameScoreTextGameOver);
  map(gameScoreTextGameOverFinish);
  map(menuBestScoreText);
  map(menuBestScoreTextFinish);
}

void ScoreManager::ResetNewBestScore() {
  newBestScore = 0;
  newBestScoreKey.Set(0);
}

// Without a stored mode the index is 7, and the tasks then get keys such as "points7" and "mode7".
void ScoreManager::ReadModeIndex() { currentModeIndex = ModesManager::StoredMode(7); }

void ScoreManager::ModeChangeCallabck() { ReadModeIndex(); }

void ScoreManager::MergeProcessedCallback(FruitType fruitType, engine::Vec2) {
  score = AddSaturating(score, PointsFor(fruitType));
  UpdateScoreText();
  // One merge adds at most 65 points, so it crosses at most one mark.
  if (points2500 && score >= 3000) {
    AddProgressPointsAchievements();
    points2500 = false;
  }
  if (points5000 && score >= 5000) {
    AddProgressPointsAchievements();
    points5000 = false;
  }
  if (points10000 && score >= 10000) {
    AddProgressPointsAchievements();
    points10000 = false;
  }
}

void ScoreManager::GameStateChangedCallback(GameState gameState) {
  if (gameState != GameState::Gameover) return;
  CalculateBestScore();
  UpdateBestScoreText();
  if (LeaderBoard::Instance) LeaderBoard::Instance->ReportHighScore(score);
}

void ScoreManager::CalculateBestScore() {
  // Strict: a match that only ties a best score stores nothing.
  if (score > bestScore) {
    bestScore = score;
    SaveBestScores();
  }
  if (score > newBestScore) {
    newBestScore = score;
    SaveBestScores();
  }
  // A revived match that is lost again counts as one finished match.
  if (!gameOver) {
    gameOver = true;
    if (AchievementManager* tasks = AchievementManager::instance) {
      tasks->PlusProgress("mode", 1);
      tasks->PlusProgress("mode" + std::to_string(currentModeIndex), 1);
    }
  }
  // Outside the gameOver guard, because a revived match may end with a higher score than it had at
  // its first loss.
  AddProgressPointsFinishAchievements();
}

void ScoreManager::SaveBestScores() {
  bestScoreKey.Set(bestScore);
  newBestScoreKey.Set(newBestScore);
}

void ScoreManager::AddProgressPointsAchievements() {
  AchievementManager* tasks = AchievementManager::instance;
  if (!tasks) return;
  // The whole score is passed, not the points gained since the last mark.
  tasks->AddProgress("points" + std::to_string(currentModeIndex), score);
  tasks->AddProgress("points", score);
}

void ScoreManager::AddProgressPointsFinishAchievements() {
  AchievementManager* tasks = AchievementManager::instance;
  if (!tasks) return;
  tasks->AddProgress("points" + std::to_string(currentModeIndex), score);
  // CalculateBestScore has already run, so newBestScore is at least the score of this match.
  tasks->AddProgress("points", newBestScore);
  tasks->SaveAllAchievements();
}

void ScoreManager::UpdateScoreText() {
  Show(gameScoreText, score);
  Show(gameScoreTextGameOver, score);
  Show(gameScoreTextGameOverFinish, score);
}

void ScoreManager::UpdateBestScoreText() {
  Show(menuBestScoreText, bestScore);
  Show(menuBestScoreTextFinish, bestScore);
}

}  // namespace game
