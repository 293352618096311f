#pragma once
// The sounds of the match's moments, on the effects source (so the sound switch and an ad mute
// them like every other effect): a granted shake rattles, the hammer comes up with a thump, a
// lost match sighs, a revive rises, a new best score gets its fanfare and an ad's reward its chime.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameTypes.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class MatchSounds : public engine::Behaviour<MatchSounds> {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  // Set by the scene.
  engine::AudioSource* effects = nullptr;
  Clip shake;
  Clip hammer;
  Clip lost;
  Clip revived;
  Clip newBest;
  Clip reward;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void PlayNewBest() { Play(newBest); }

 private:
  void Play(const Clip& clip);
  void StateChanged(GameState state);

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
