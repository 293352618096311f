#pragma once
// The game modes of the match scene: the player's choice of mode (stored, announced, and shown through the mode's
// pictures, background and 2D or 3D presentation) and each mode's two milestones: passed (two of the eleventh size
// merged) and boss (two of the twelfth size merged).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/StoredKey.h"

namespace engine {
class AudioClip;
class Button;
class Image;
class LineRenderer;
class Sprite;
class SpriteRenderer;
class Text;
class Texture;
}  // namespace engine

namespace game {

class ModesManager : public engine::Behaviour<ModesManager> {
 public:
  using SpritePtr = std::shared_ptr<engine::Sprite>;
  using ClipPtr = std::shared_ptr<const engine::AudioClip>;

  struct ModesData {
    engine::Button* modeButton = nullptr;
    // The picture of that button, which shrinks while it is held.
    engine::Image* modeButtonFace = nullptr;
    SpritePtr selectedModeProgression;
    // A mode without the passed (boss) picture can never be passed (reach its boss).
    SpritePtr selectedModeProgressionPassed;
    SpritePtr selectedModeProgressionBoss;
    std::string modeName;
    bool isPassed = false;
    bool finalBoss = false;
    bool is3d = false;
    bool isCustom = false;
    // Per-size clips handed to the sound effects; empty for a mode without them.
    std::vector<ClipPtr> brainRotSounds;
    SpritePtr cutie;
    std::shared_ptr<engine::Texture> textureBg;
    SpritePtr coinsProgressionSprite;
    SpritePtr puzzleProgressionSprite;
    bool jp = false;
    // Normal, passed and boss pictures of the Japanese variant; empty for none.
    std::vector<SpritePtr> progressionJp;
    std::vector<ClipPtr> brainRotSoundsJp;
  };

  static inline ModesManager* Instance = nullptr;
  static inline engine::Event<> onModeChange{"ModesManager.onModeChange"};
  // A mode's presentation is applied: true for the 3D one.
  static inline engine::Event<bool> on3dOn{"ModesManager.on3dOn"};
  static constexpr const char* modesKey = "Modes";
  // The current mode is a 3D one / the custom one; the menu clears both at every start.
  static inline const StoredFlag is3dKey{"is3dKey"};
  static inline const StoredFlag isCustomKey{"isCustomKey"};
  // The newest mode has been chosen once; a mode has been passed; a mode's boss was reached.
  static StoredFlag ModesOnnKey(int mode);
  static StoredFlag ModesPassedKey(int mode);
  static StoredFlag ModesBossKey(int mode);

  // The mode stored under modesKey, as an index of the scene's mode list (ModeInList); each
  // reader says what a missing key reads as. Without a mode list in the scene it is taken as stored.
  static int StoredMode(int absent);
  static void StoreMode(int mode);
  // `mode` when a list of `modeCount` modes has it, else the first mode: an older or edited save
  // may name a mode the list does not have.
  static int ModeInList(int mode, int modeCount);

  std::vector<ModesData> modesData;
  engine::Image* progressionImage = nullptr;
  engine::Image* coinsProgression = nullptr;
  engine::Image* puzzleProgression = nullptr;
  engine::Text* modeTxt = nullptr;
  SpritePtr spriteCutieOriginala;
  engine::SpriteRenderer* cutie = nullptr;
  // Drawn with a material that has "_Texture2D" and "_Scale".
  engine::SpriteRenderer* bgMat = nullptr;
  std::shared_ptr<engine::Texture> textureBgOrig;
  engine::GameObject* redDot = nullptr;
  std::vector<engine::GameObject*> objects2d;
  std::vector<engine::GameObject*> objects3d;
  engine::GameObject* bg = nullptr;
  engine::LineRenderer* lineRenderer = nullptr;
  engine::GameObject* parentProgression = nullptr;
  engine::GameObject* parentProgressionCustom = nullptr;
  int newModeInt = 0;
  int modes = 7;
  bool modesOn = false;
  bool jp = false;
  // Replaces the picture of mode 8's button in the Japanese variant.
  SpritePtr button2;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void SelectMode(int mode);
  // Two Unspe merged in the current mode.
  void AlDoispelea();
  // Two Doispe merged in the current mode.
  void FinalBoss();
  bool ReturnCustom() const;

  // What progressionImage shows for a mode: passed, else boss, else the plain picture.
  static SpritePtr ProgressionPicture(const ModesData& mode);

 private:
  // A mode button: the mode, or the custom panel for a custom mode without a set.
  void ModeButtonClicked(int mode);
  void LoadData();
  void SaveData();
  void JpModes();
  void ModeView();
  // The custom mode plays the player's set, built if this scene has not yet, and says its sizes with the chosen
  // characters' voices.
  void TakeCustomSet(ModesData& mode);
  void TakeCustomSounds(ModesData& mode);
  void Mode3D();
  void StartRedDot();
  int ModeCount() const { return static_cast<int>(modesData.size()); }
  void SetBackground(const std::shared_ptr<engine::Texture>& texture, float scale);
  // Null while `modes` names no entry of the list.
  ModesData* CurrentMode();
  const ModesData* CurrentMode() const;
};

}  // namespace game
