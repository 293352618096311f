/*
 * Areas are spawned as children of this object, and a slide moves the parent, so the outgoing and
 * incoming areas travel together. Both a step and a completion end in ReplacePrefab, which spawns
 * the area named by currentPrefabIndex and starts the slide; the index must therefore be set
 * first. The slide's routine destroys the old area and reopens the buttons at its end. A
 * completion moves the index ahead at once and slides later, with plusNext marking the time
 * between.
 */
#include "game/world/PrefabManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/ParticleSystem.h"
#include "game/sound/AudioOnOff.h"
#include "game/world/ButtonsManager.h"
#include "game/world/UnlockableObjectsManager.h"

namespace game {

StoredInt PrefabManager::AreasRemainingKey(int areaCount) { return {"areasRemainingKey", areaCount}; }

void PrefabManager::Awake() { engine::ClaimInstance(Instance, this); }

void PrefabManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void PrefabManager::VisitReferences(engine::ReferenceMap& map) {
  map(prefabs);
  map(nextButton);
  map(previousButton);
  map(currentPrefabInstance);
  map(unlockableObjectsManager);
  map(buttonsManager);
  map(particleSystem1);
  map(particleSystem2);
  map(audioSource);
}

// The index must be in range here, as it is not checked again.
engine::GameObject* PrefabManager::Spawn(engine::Vec3 worldPosition) {
  return engine::Instantiate(*prefabs[static_cast<size_t>(currentPrefabIndex)], worldPosition, engine::kIdentityRotation,
                             gameObject());
}

void PrefabManager::Start() {
  // Sampled once; the sound methods test this copy and not the stored setting.
  soundOnOff = AudioOnOff::soundOnKey.Get();
  areasRemaining = AreasRemainingKey(count()).Get();
  areasCompleted = areasCompletedKey.Get();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  buttonsManager = ButtonsManager::Instance;
  // An empty list has to leave here, because the clamp below would get an upper bound of -1, under
  // its lower bound, which is undefined.
  if (prefabs.empty()) {
    engine::Log::Error("the build world has no areas");
    return;
  }
  currentPrefabIndex = lastPrefabIndexKey.Get();
  // With 4 areas, a stored 7 opens area 3 and a stored -1 opens area 0.
  if (currentPrefabIndex < 0 || currentPrefabIndex >= count()) {
    // An older or edited save may name an area this build does not have.
    int opened = std::clamp(currentPrefabIndex, 0, count() - 1);
    engine::Log::Warning("stored {} is {}, but the build world has areas 0 to {}; opening area {}",
                         lastPrefabIndexKey.key, currentPrefabIndex, count() - 1, opened);
    currentPrefabIndex = opened;
  }
  // Kept before any slide, since each slide leaves this object somewhere else and its own position
  // stops marking the resting place.
  intintialPosition = transform()->position();
  currentPrefabInstance = Spawn(intintialPosition);
  // The area opened at start always accepts reveals.
  unlockableObjectsManager = currentPrefabInstance->GetComponent<UnlockableObjectsManager>();
  if (unlockableObjectsManager) unlockableObjectsManager->isActive = true;
  NextPreviousButtons();
}

void PrefabManager::CurrentComplete() {
  --areasRemaining;
  ++areasCompleted;
  // Completing the last area still counts and celebrates, but there is nothing to slide to.
  if (currentPrefabIndex + 1 < count()) {
    ++currentPrefabIndex;
    plusNext = true;
    nextPreviousPossible = false;
    // From the default of 1 this gives 1.3 seconds; after an earlier slide, which leaves 0.3, it
    // gives 0.6.
    moveDuration += kSlideAfterFirst;
    StartRoutine(AdvanceLater());
  }
  // After an advance this is already the next area, so leaving during the wait still opens the
  // world there next time.
  lastPrefabIndexKey.Set(currentPrefabIndex);
  engine::Prefs().Save();
  TriggerParticles();
  SaveData();
}

engine::Routine PrefabManager::AdvanceLater() {
  co_await engine::Wait(kAdvanceDelay);
  NextPrefap();
}

void PrefabManager::SaveData() {
  AreasRemainingKey(count()).Set(areasRemaining);
  areasCompletedKey.Set(areasCompleted);
}

void PrefabManager::SpawnNextPrefab() {
  // Only the button's path is held back here. The automatic advance calls NextPrefap directly,
  // since it runs while this flag is still false.
  if (nextPreviousPossible) NextPrefap();
}

void PrefabManager::NextPrefap() {
  int k = currentPrefabIndex;
  // With 5 areas, completing area 3 has already set the index to 4. Taken back to 3, it passes the
  // end check below and returns to 4 for the slide; left at 4, it would be refused as the last
  // area.
  if (plusNext && k >= 0 && k < count()) {
    // The early advance is taken back; the slide below makes it.
    --k;
    currentPrefabIndex = k;
  }
  if (k >= count() - 1 || isMoving) return;
  currentPrefabIndex = k + 1;
  ReplacePrefab(engine::Vec3(1, 0, 0) * spawnDistance);
  plusNext = false;
}

void PrefabManager::SpawnPreviousPrefab() {
  if (currentPrefabIndex <= 0 || isMoving || !nextPreviousPossible) return;
  currentPrefabIndex -= plusNext ? 2 : 1;
  plusNext = false;
  ReplacePrefab(engine::Vec3(-1, 0, 0) * spawnDistance);
}

void PrefabManager::ReplacePrefab(engine::Vec3 offset) {
  if (buttonsManager) buttonsManager->SetRaycastTarget(false);
  engine::GameObject* incoming = Spawn(intintialPosition + offset);
  StartRoutine(MoveGameObject(offset, incoming));
}

engine::Routine PrefabManager::MoveGameObject(engine::Vec3 offset, engine::GameObject* newPrefabInstance) {
  // The index already names the incoming area, so the buttons match it from the first frame of the
  // slide.
  NextPreviousButtons();
  isMoving = true;
  engine::Transform& own = *transform();
  const engine::Vec3 start = own.localPosition();
  // With an offset of 5 and the parent at 0, the parent ends at -5: the area spawned at 5 comes to
  // rest at 0 and the old one at -5. Spawn places in world space and this moves in local space, so
  // the two agree only while no ancestor rotates or scales this object.
  const engine::Vec3 end = start - offset;
  float elapsed = 0;
  while (elapsed < moveDuration) {
    own.SetLocalPosition(start + (end - start) * std::clamp(elapsed / moveDuration, 0.0f, 1.0f));
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  own.SetLocalPosition(end);
  // The old area goes only now, as it has to stay visible while it slides out.
  if (currentPrefabInstance) engine::Destroy(currentPrefabInstance);
  currentPrefabInstance = newPrefabInstance;
  if (buttonsManager) buttonsManager->SetRaycastTarget(true);
  isMoving = false;
  nextPreviousPossible = true;
  moveDuration = kSlideAfterFirst;
}

void PrefabManager::NextPreviousButtons() {
  if (previousButton) previousButton->SetActive(currentPrefabIndex > 0);
  if (nextButton) nextButton->SetActive(currentPrefabIndex + 1 != count());
}

void PrefabManager::TriggerParticles() {
  if (particleSystem1) particleSystem1->Play();
  else engine::Log::Warning("ParticleSystem1 is not assigned!");
  if (particleSystem2) particleSystem2->Play();
  else engine::Log::Warning("ParticleSystem2 is not assigned!");
  if (soundOnOff && audioSource && complete) audioSource->PlayOneShot(complete);
}

void PrefabManager::PlayBrainRotSound(const std::shared_ptr<const engine::AudioClip>& sound) {
  if (soundOnOff && audioSource && sound) audioSource->PlayOneShot(sound);
}

}  // namespace game
