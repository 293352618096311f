#pragma once
// The build world's areas, one on screen at a time: it opens the area the player reached last,
// slides areas in and out when the player steps to the next or the previous one, moves on by
// itself two seconds after an area is completed, counts the completed areas and celebrates.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/core/StoredKey.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class ButtonsManager;
class UnlockableObjectsManager;

class PrefabManager : public engine::Behaviour<PrefabManager> {
 public:
  static inline PrefabManager* Instance = nullptr;
  // The area the build world opens with; only a completion moves it.
  static inline const StoredInt lastPrefabIndexKey{"LastPrefabIndex", 0};
  static inline const StoredInt areasCompletedKey{"areasCompletedKey", 0};
  static constexpr float kAdvanceDelay = 2;
  static constexpr float kSlideAfterFirst = 0.3f;

  // The area templates in order.
  std::vector<engine::GameObject*> prefabs;
  // How far to the side the incoming area starts.
  float spawnDistance = 5;
  // The next slide's length; 0.3 after every slide, 0.3 longer for the slide after a completion.
  float moveDuration = 1;
  engine::GameObject* nextButton = nullptr;
  engine::GameObject* previousButton = nullptr;
  // The area on screen, or the next one while an automatic advance waits.
  int currentPrefabIndex = 0;
  engine::GameObject* currentPrefabInstance = nullptr;
  // Where every area comes to rest: the manager's world position at start.
  engine::Vec3 intintialPosition{0.0f};
  bool isMoving = false;
  // currentPrefabIndex was moved on ahead of the automatic slide.
  bool plusNext = false;
  // The step buttons may act: not from a completion until the slide after it ends.
  bool nextPreviousPossible = true;
  UnlockableObjectsManager* unlockableObjectsManager = nullptr;
  ButtonsManager* buttonsManager = nullptr;
  engine::ParticleSystem* particleSystem1 = nullptr;
  engine::ParticleSystem* particleSystem2 = nullptr;
  std::shared_ptr<const engine::AudioClip> complete;
  engine::AudioSource* audioSource = nullptr;
  int areasRemaining = 0;
  int areasCompleted = 0;
  bool soundOnOff = true;

  // Areas not completed yet; all `areaCount` of them while the key is absent.
  static StoredInt AreasRemainingKey(int areaCount);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // The area on screen had its last object revealed.
  void CurrentComplete();
  void SpawnNextPrefab();
  void SpawnPreviousPrefab();
  void NextPrefap();
  void ReplacePrefab(engine::Vec3 offset);
  void NextPreviousButtons();
  // The two area counters.
  void SaveData();
  void TriggerParticles();
  // An object's sound, once, when sound effects are on.
  void PlayBrainRotSound(const std::shared_ptr<const engine::AudioClip>& sound);

 private:
  int count() const { return static_cast<int>(prefabs.size()); }
  engine::GameObject* Spawn(engine::Vec3 worldPosition);
  engine::Routine MoveGameObject(engine::Vec3 offset, engine::GameObject* newPrefabInstance);
  engine::Routine AdvanceLater();
};

}  // namespace game
