#pragma once
// The field controller: the piece sets of the modes and their pools, the dropper that follows the
// player's finger and releases the held piece, the spawning of the next piece, and the placing of
// merged pieces. Its own object is the dropper.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/GameTypes.h"

namespace engine {
class Sprite;
}

namespace game {

class Fruit;

// The templates a mode plays with: every size it merges up to, and the sizes the dropper hands out.
struct PieceSet {
  std::vector<Fruit*> fruitPrefabs;
  std::vector<Fruit*> spawnableFruits;
};

// A mode's piece set, whose templates are built the first time it is asked for: a run builds
// only the sets it plays.
using PieceSetSource = std::function<PieceSet()>;

// The piece set of one mode.
struct FruitData {
  int jp = 0;  // 1-based index into fruitsJp of the Japanese alternative, 0 for none
  PieceSetSource pieces;
};

struct FruitJpData {
  PieceSetSource pieces;
};

// The pieces made from one template, in creation order. A piece destroyed with the field's
// pieces (a mode change) drops out.
struct FruitPool {
  Fruit* fruitTemplate = nullptr;
  std::vector<engine::Ref<Fruit>> pool;
};

class FruitManager : public engine::Behaviour<FruitManager> {
 public:
  static inline FruitManager* Instance = nullptr;
  static inline engine::Event<> onNextFruitIndexSet{"FruitManager.onNextFruitIndexSet"};
  static inline engine::Event<> onDrop{"FruitManager.onDrop"};
  static inline engine::Event<int> onNext{"FruitManager.onNext"};
  // Where the dropper is; the held piece follows it.
  static inline engine::Vec2 cloudxPos{0.0f};

  std::vector<FruitPool> fruitPools;
  engine::GameObject* mergeParticlePrefab = nullptr;
  int initialParticlePoolSize = 2;
  // Idle merge effects, first in first out; one destroyed with the piece it hung under is passed
  // over. A vector, so a warm queue never allocates.
  std::vector<engine::Ref<engine::GameObject>> particlePool;
  std::vector<FruitData> fruits;
  std::vector<FruitJpData> fruitsJp;
  std::vector<Fruit*> fruitPrefabs;
  std::vector<Fruit*> spawnableFruits;
  engine::Transform* fruitsParent = nullptr;
  engine::GameObject* fruitSpawnLine = nullptr;
  // The piece in the dropper (until the next one comes, the last one dropped).
  engine::Ref<Fruit> currentFruit;
  float spawnDelay = 0.6f;
  float speed = 18;
  float spatiu = 2.4f;
  bool canControl = false;
  bool isControlling = false;
  bool allowInput = true;
  bool canPlay = true;
  bool allowMerge = true;
  bool gameOver = false;
  int currentModeIndex = 0;
  int nextFruitIndex = 0;
  bool is3d = false;
  bool isCustom = false;
  engine::Vec2 sizeOfFruit{0.0f};
  engine::Vec3 pos{0.0f};
  engine::Vec2 spawnPosition{0.0f};
  Fruit* fruitToInstantiate = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Catalogue and pools.
  void ChangeMode(int mode, bool t3d, bool isCustom);
  // An active piece of the template: the first idle pooled one, in a new life, else a new copy
  // at `position`.
  Fruit* GetFruitFromPool(Fruit* fruitTemplate, engine::Vec2 position);
  void ClearPool();
  // The rebuilt custom set replaces the one the field plays, without a new start.
  void CustomSetRebuilt();
  // The pieces active on the field, pool by pool. They replace what `active` held, and `active`
  // is returned: a caller that keeps its buffer asks without allocating.
  const std::vector<Fruit*>& GetAllActiveFruits(std::vector<Fruit*>& active) const;
  // An idle merge effect in a new life, else a new one.
  engine::GameObject* GetPooledParticle();
  void ReturnParticleToPool(engine::GameObject* particle, float delay);

  // Dropper and input.
  void ManagePlayerInput();
  void MouseDownCallback() { isControlling = true; }
  void MouseDragCallback();
  void MouseUpCallback();
  void BlockInputEnter() { allowInput = false; }
  void BlockInputExit() { allowInput = true; }
  engine::Vec2 GetClickedWorldPosition();
  engine::Vec3 GetSpawnPosition();
  engine::Routine DelayedSpawnFruit(float delay);
  void SetNextFruitIndex();
  // From now on the pieces come from a random stream of their own seeded by `seed` (the daily
  // match's), which nothing else draws from.
  void DrawPiecesFrom(std::uint64_t seed) { pieceStream_.emplace(seed); }
  std::shared_ptr<engine::Sprite> GetNextFruitSprite() const;
  std::string GetNextFruitName() const;
  void DisplayLine();
  void HideLine();
  void BackHome() { canControl = false; }

  // Merges.
  void MergeProcessedCallback(FruitType fruitType, engine::Vec2 spawnPosition, engine::Quat spawnRotation);
  void SpawnMergedFruit(Fruit* fruitTemplate, engine::Vec2 spawnPosition, engine::Quat spawnRotation);

  bool InputAccepted() const;

 private:
  // The daily match's pieces; empty: the game's one random source.
  std::optional<engine::Rng> pieceStream_;
  // Game over, revive and boosters.
  void GameStateChangedCallback(GameState state);
  void MixCallback();
  void MixBack();
  void ShakeHummerCallback();
  void RemoveStrayHeldFruits();
  engine::Routine ReviveState();
  engine::Routine ShakeBack();
  engine::Routine LineRoutine();
  engine::Routine ParticleReturn(engine::Ref<engine::GameObject> particle, float delay);

  // fruitPrefabs and spawnableFruits of the current mode, or the custom set's pieces.
  void TakePieceSet();

  // The field's pieces are the builder's custom set, which it may build again during the scene.
  bool playsCustomSet_ = false;
  engine::RoutineHandle spawnRoutine_;
  engine::RoutineHandle lineRoutine_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
