#pragma once
// A generic pool of objects per piece size, filled when the component is created.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameTypes.h"

namespace game {

class PoolManager : public engine::Behaviour<PoolManager> {
 public:
  struct Pool {
    FruitType fruitType = FruitType::Unu;
    engine::GameObject* prefab = nullptr;
    int initialSize = 5;
    // Handed out or idle; one its user destroyed drops out.
    std::vector<engine::Ref<engine::GameObject>> objects;
  };

  static inline PoolManager* Instance = nullptr;

  std::vector<Pool> pools;
  std::map<FruitType, Pool*> poolDictionary;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // An active object of the size: an idle pooled one in a new life, else a new copy; none
  // without a pool.
  engine::GameObject* GetFromPool(FruitType type);
  void ReturnToPool(engine::GameObject* obj, FruitType type);

 private:
  engine::GameObject* MakeCopy(Pool& pool);
};

}  // namespace game
