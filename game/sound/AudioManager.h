#pragma once
// The sound effects of the game scene, all played as one-shots on one source.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game {

class AudioManager : public engine::Behaviour<AudioManager> {
 public:
  static inline AudioManager* Instance = nullptr;

  engine::AudioSource* mergeSource = nullptr;
  std::shared_ptr<const engine::AudioClip> coinSound;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // A coin dropped by a merge reached the wallet.
  void PlayCoinSound();
};

}  // namespace game
