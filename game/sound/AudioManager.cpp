#include "game/sound/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

void AudioManager::Awake() { engine::ClaimInstance(Instance, this); }

void AudioManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void AudioManager::VisitReferences(engine::ReferenceMap& map) { map(mergeSource); }

void AudioManager::PlayCoinSound() {
  if (mergeSource && coinSound) mergeSource->PlayOneShot(coinSound);
}

}  // namespace game
