#pragma once
// The game modes of the match scene and their two milestones: passed (two of the eleventh size
// merged) and boss (two of the twelfth size merged).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class AudioClip;
class Image;
class Sprite;
}  // namespace engine

namespace game {

class ModesManager : public engine::Behaviour<ModesManager> {
 public:
  struct ModesData {
    std::shared_ptr<engine::Sprite> selectedModeProgression;
    // A mode without the passed (boss) picture can never be passed (reach its boss).
    std::shared_ptr<engine::Sprite> selectedModeProgressionPassed;
    std::shared_ptr<engine::Sprite> selectedModeProgressionBoss;
    std::string modeName;
    bool isPassed = false;
    bool finalBoss = false;
    bool is3d = false;
    bool isCustom = false;
    bool jp = false;
    // Per-size clips handed to the sound effects; empty for a mode without them.
    std::vector<std::shared_ptr<const engine::AudioClip>> brainRotSounds;
  };

  static inline ModesManager* Instance = nullptr;
  static inline engine::Event<> onModeChange{"ModesManager.onModeChange"};
  // A mode's presentation is applied: true for the 3D one.
  static inline engine::Event<bool> on3dOn{"ModesManager.on3dOn"};

  std::vector<ModesData> modesData;
  engine::Image* progressionImage = nullptr;
  int modes = 7;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Two Unspe merged in the current mode.
  void AlDoispelea();
  // Two Doispe merged in the current mode.
  void FinalBoss();

 private:
  void LoadData();
  ModesData* CurrentMode();
};

}  // namespace game
