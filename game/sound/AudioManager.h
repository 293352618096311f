#pragma once
// The sound effects of the game scene, all played as one-shots on one source: a random merge
// sound per merge, the drop, the coins, and in the later modes a per-size clip of the mode's
// set that follows the biggest recent merge after a delay, so a burst of merges says one name.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game {

using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;

class AudioManager : public engine::Behaviour<AudioManager> {
 public:
  static inline AudioManager* Instance = nullptr;
  // The early modes have no per-size clips.
  static constexpr int kFirstVoicedMode = 7;

  engine::AudioSource* mergeSource = nullptr;
  std::vector<AudioClipPtr> mergeClips;
  AudioClipPtr dropSound;
  // The current mode's clips indexed by size; entries may be null.
  std::vector<AudioClipPtr> brainRotSounds;
  std::vector<float> brainRotSoundLengths;
  // Many coins at once (the coin reward) and one coin (a merge's coin).
  AudioClipPtr coinsSound;
  AudioClipPtr coinSound;
  // A button pressed.
  AudioClipPtr clickSound;

  FruitType currentHighestFruit = FruitType::Unu;
  engine::RoutineHandle delayCoroutine;
  float normalDelayDuration = 0.5f;
  float extendedDelayDuration = 1.0f;
  float delayMultiply = 2.1f;
  float delayDuration = 0.5f;
  float origExtendedDelay = 1.0f;
  engine::RoutineHandle resetDelayCoroutine;
  int currentModeIndex = 0;
  // A merge sound started less than 0.1 s ago.
  bool playSound = false;
  bool hapticOn = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void SetBRSounds(std::vector<AudioClipPtr> clips);
  void PlayMergeSound();
  // How much higher the merge sound of a size plays where the mode has no voice for it.
  static float MergePitch(FruitType size);
  void MergeProcessedCallback(FruitType fruitType, engine::Vec2 position);
  void ModeChangeCallback();
  void PlayDropSound();
  // A coin dropped by a merge.
  void PlayCoinSound();
  // The coin reward.
  void PlayCoinsSound();
  void PlayClickSound();
  void HapticOnOff(bool value) { hapticOn = value; }

 private:
  void ReadMode();
  void PlayOnce(const AudioClipPtr& clip, float pitch = 1);
  void PlayMergeSoundAt(float pitch);
  bool HasVoice(FruitType size) const;
  engine::Routine MergeSoundCooldown();
  engine::Routine SizeClipAfterDelay(FruitType type);
  engine::Routine ReturnToNormalDelay();

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
