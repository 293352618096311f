/*
 * Keeps copies of a prefab per piece size and reuses the inactive ones. Awake indexes the pools by
 * size and fills each with inactive copies; GetFromPool wakes one or grows the pool, and
 * ReturnToPool switches it off again. Being inactive is the sole mark of an idle copy.
 */
#include "game/field/PoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void PoolManager::Awake() {
  Instance = this;
  poolDictionary.clear();
  for (Pool& pool : pools) {
    // The map points into the pools vector, so pools must not be added or removed after this.
    if (!poolDictionary.emplace(pool.fruitType, &pool).second) {
      // Two pools for one size would leave the second unreachable.
      engine::Log::Error("PoolManager: a second pool for {} is ignored", ToString(pool.fruitType));
      continue;
    }
    for (int i = 0; i < pool.initialSize; ++i) MakeCopy(pool)->SetActive(false);
  }
}

void PoolManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void PoolManager::VisitReferences(engine::ReferenceMap& map) {
  for (Pool& pool : pools) {
    map(pool.prefab);
    map(pool.objects);
  }
}

engine::GameObject* PoolManager::MakeCopy(Pool& pool) {
  engine::GameObject* copy = engine::Instantiate(*pool.prefab, gameObject());
  pool.objects.push_back(copy);
  return copy;
}

engine::GameObject* PoolManager::GetFromPool(FruitType type) {
  auto it = poolDictionary.find(type);
  if (it == poolDictionary.end()) return nullptr;
  Pool& pool = *it->second;
  // Destroyed objects go first, because the loop below uses each entry without a null check.
  std::erase_if(pool.objects, [](const engine::Ref<engine::GameObject>& object) { return !object.Get(); });
  for (engine::Ref<engine::GameObject>& entry : pool.objects) {
    engine::GameObject* object = entry.Get();
    if (!object->activeInHierarchy()) {
      object->BeginNewLife();
      entry = object;
      object->SetActive(true);
      return object;
    }
  }
  return MakeCopy(pool);
}

void PoolManager::ReturnToPool(engine::GameObject* obj, FruitType) {
  obj->SetActive(false);
  obj->transform().SetParent(transform());
}

}  // namespace game
