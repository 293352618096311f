/*
 * Turns match events into one-shot sounds on a single source. Awake subscribes handlers that
 * capture this object, so OnDestroy must drop them; the new-best sound is instead asked for
 * directly through PlayNewBest.
 */
#include "game/shell/MatchSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/match/GameManager.h"
#include "game/services/AdsManagerMax.h"

namespace game {

void MatchSounds::Awake() {
  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { StateChanged(s); }));
  subscriptions_.push_back(GameManager::onShake.Subscribe([this] { Play(shake); }));
  subscriptions_.push_back(GameManager::onHummer.Subscribe([this] { Play(hammer); }));
  // After the ad has given the sound back.
  subscriptions_.push_back(AdsManagerMax::onRewardedAd.Subscribe([this] { Play(reward); }));
}

void MatchSounds::OnDestroy() { subscriptions_.clear(); }

void MatchSounds::VisitReferences(engine::ReferenceMap& map) { map(effects); }

// Other states stay silent.
void MatchSounds::StateChanged(GameState state) {
  if (state == GameState::Gameover) Play(lost);
  else if (state == GameState::Revive) Play(revived);
}

void MatchSounds::Play(const Clip& clip) {
  // A clip the scene leaves unset simply makes no sound.
  if (effects && clip) effects->PlayOneShot(clip);
}

}  // namespace game
