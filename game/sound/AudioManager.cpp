#include "game/sound/AudioManager.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/economy/ModesManager.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/sound/AudioOnOff.h"

namespace game {

namespace {

constexpr int kLongClipMode = 25;
constexpr double kMergeSoundCooldown = 0.1;

}  // namespace

void AudioManager::Awake() {
  if (!engine::ClaimInstance(Instance, this)) return;
  subscriptions_.push_back(
      MergeManager::onMergeProcessed.Subscribe([this](FruitType t, engine::Vec2 p) { MergeProcessedCallback(t, p); }));
  subscriptions_.push_back(FruitManager::onDrop.Subscribe([this] { PlayDropSound(); }));
  subscriptions_.push_back(ModesManager::onModeChange.Subscribe([this] { ModeChangeCallback(); }));
}

void AudioManager::Start() {
  hapticOn = AudioOnOff::hapticOnKey.Get();
  ReadMode();
  delayDuration = normalDelayDuration;
  origExtendedDelay = extendedDelayDuration;
}

void AudioManager::OnDestroy() {
  subscriptions_.clear();
  engine::ReleaseInstance(Instance, this);
}

void AudioManager::VisitReferences(engine::ReferenceMap& map) { map(mergeSource); }

void AudioManager::ReadMode() {
  currentModeIndex = ModesManager::StoredMode(0);
  delayMultiply = currentModeIndex == kLongClipMode ? 2.5f : 2.1f;
}

void AudioManager::ModeChangeCallback() { ReadMode(); }

void AudioManager::SetBRSounds(std::vector<AudioClipPtr> clips) {
  brainRotSounds = std::move(clips);
  brainRotSoundLengths.clear();
  for (const AudioClipPtr& clip : brainRotSounds) brainRotSoundLengths.push_back(clip ? clip->length() : 0.0f);
}

void AudioManager::PlayOnce(const AudioClipPtr& clip, float pitch) {
  if (mergeSource) mergeSource->PlayOneShot(clip, 1, pitch);
}

void AudioManager::PlayMergeSound() { PlayMergeSoundAt(1); }

float AudioManager::MergePitch(FruitType size) {
  // Three quarters of a semitone a size: the thirteenth size sings nine semitones above the first.
  return std::pow(2.0f, 0.75f * static_cast<float>(size) / 12.0f);
}

bool AudioManager::HasVoice(FruitType size) const {
  auto index = static_cast<size_t>(size);
  return currentModeIndex >= kFirstVoicedMode && index < brainRotSounds.size() && brainRotSounds[index];
}

void AudioManager::PlayMergeSoundAt(float pitch) {
  if (playSound) return;
  playSound = true;
  // An empty list has nothing to choose from; the cooldown still holds.
  if (!mergeClips.empty())
    PlayOnce(mergeClips[static_cast<size_t>(engine::Random().Range(0, static_cast<int>(mergeClips.size())))], pitch);
  StartRoutine(MergeSoundCooldown());
}

engine::Routine AudioManager::MergeSoundCooldown() {
  co_await engine::Wait(kMergeSoundCooldown);
  playSound = false;
}

void AudioManager::MergeProcessedCallback(FruitType fruitType, engine::Vec2) {
  // A size the mode says by name keeps the plain pop; the others rise with the size.
  PlayMergeSoundAt(HasVoice(fruitType) ? 1.0f : MergePitch(fruitType));
  if (currentModeIndex < kFirstVoicedMode) return;
  // A pending clip for an equal or bigger piece already covers this merge; a pair that ended
  // the line (reported as Unu) always starts over.
  if (delayCoroutine && fruitType <= currentHighestFruit && fruitType != FruitType::Unu) return;
  currentHighestFruit = fruitType;
  StopRoutine(delayCoroutine);
  delayCoroutine = StartRoutine(SizeClipAfterDelay(fruitType));
}

engine::Routine AudioManager::SizeClipAfterDelay(FruitType type) {
  co_await engine::Wait(delayDuration);
  auto index = static_cast<size_t>(type);
  bool hasClip = index < brainRotSounds.size() && brainRotSounds[index];
  if (hasClip) PlayOnce(brainRotSounds[index]);
  delayCoroutine.Reset();
  currentHighestFruit = FruitType::Unu;

  // After a long clip the next one waits most of its length, so the names do not overlap.
  float extended = origExtendedDelay;
  if (hasClip && index < brainRotSoundLengths.size()) {
    float clipWait = 0.8f * brainRotSoundLengths[index];
    if (clipWait >= origExtendedDelay * delayMultiply) extended = clipWait;
  }
  extendedDelayDuration = extended;
  delayDuration = extended;
  StopRoutine(resetDelayCoroutine);
  resetDelayCoroutine = StartRoutine(ReturnToNormalDelay());
}

engine::Routine AudioManager::ReturnToNormalDelay() {
  co_await engine::Wait(extendedDelayDuration);
  resetDelayCoroutine.Reset();
  delayDuration = normalDelayDuration;
}

void AudioManager::PlayDropSound() { PlayOnce(dropSound); }

void AudioManager::PlayClickSound() { PlayOnce(clickSound); }

void AudioManager::PlayCoinSound() { PlayOnce(coinSound); }

void AudioManager::PlayCoinsSound() { PlayOnce(coinsSound); }

}  // namespace game
