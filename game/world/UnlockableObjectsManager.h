#pragma once
// The reveal of one area's objects. While the scene's reveal button is held, the next object that
// is not yet revealed uncovers from the bottom up and the puzzle points drain in proportion;
// a release stops both and the partial reveal is kept. Objects are revealed strictly in order and
// the progress is stored under keys made from `managerID`. An area entered from one that is not
// complete takes the locked look and ignores presses. The last object revealed completes the
// area, and the area sequence moves on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "game/core/StoredKey.h"

namespace engine {
class AudioClip;
class Button;
class CanvasGroup;
class EventTrigger;
class GameObject;
class Material;
class Slider;
class Text;
}  // namespace engine

namespace game {

class CoinSpawner;
class PlayerPointsManager;
class PrefabManager;
class UnlockableObjectScript;

class UnlockableObjectsManager : public engine::Behaviour<UnlockableObjectsManager> {
 public:
  struct UnlockableObject {
    // Its renderers' materials carry "FillRate" and "_ScaleOfObject"; it may carry an
    // UnlockableObjectScript, and a text among its children that shows the revealed share.
    engine::GameObject* gameObject = nullptr;
    // Points that reveal the whole object.
    int unlockCost = 0;
    // Played once when the object is fully revealed; may be none.
    std::shared_ptr<const engine::AudioClip> sound;
  };

  // A hidden fraction this close to 0 counts as revealed.
  static constexpr float kRevealedBelow = 0.005f;
  // "_ScaleOfObject" of a revealed object.
  static constexpr float kRevealedScale = 5;
  // "_Unlocked" of an area in the locked look.
  static constexpr float kLockedLook = 0.02f;
  static constexpr float kPulseSeconds = 0.6f;

  // The first manager that wakes while none is registered.
  static inline UnlockableObjectsManager* Instance = nullptr;

  // Seconds to reveal a whole object while holding.
  float baseRevealDuration = 2;
  std::string managerID = "Manager1";
  // In reveal order; at least one.
  std::vector<UnlockableObject> unlockableObjects;
  std::string areaLocalizedString;

  std::vector<bool> objectUnlockedStatus;
  // Hidden fraction per object: 1 fully hidden, 0 fully revealed.
  std::vector<float> revealPercentages;
  // Each object's own material instances, one per renderer of the object and its descendants.
  std::vector<std::vector<std::shared_ptr<engine::Material>>> objectMaterials;
  // The first text among each object's children, or none.
  std::vector<engine::Text*> progressTexts;
  // The area accepts reveals; stored.
  bool isActive = false;
  // A reveal is running; a release clears it.
  bool isRevealing = false;
  bool allObjectsRevealed = false;
  // The running reveal's last hidden fraction and points drained so far.
  float currentReveal = 0;
  float pointsConsumed = 0;
  engine::Button* revealButton = nullptr;
  engine::Slider* overallProgressBar = nullptr;
  engine::CanvasGroup* progressBarCanvasGroup = nullptr;
  CoinSpawner* coinSpawner = nullptr;
  PlayerPointsManager* pointsManager = nullptr;
  PrefabManager* prefabManager = nullptr;

  // The stored keys of the area stored as `managerID`: managerID + "Object" + index + "Unlocked" /
  // "RevealPercentage", and managerID + "ObjectActive".
  static StoredFlag UnlockedKey(const std::string& managerID, int index);
  static StoredFloat RevealPercentageKey(const std::string& managerID, int index);
  static StoredFlag ActiveKey(const std::string& managerID);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // The reveal button's press counts only when the button itself is under the pointer.
  void OnPointerDown(engine::PointerEventData& eventData);
  void OnPointerUp(engine::PointerEventData& eventData);
  void OnRevealButtonPressed();
  void OnRevealButtonReleased();
  // Reveals object `currentObjectIndex` for as long as the button stays held, up to what
  // `pointsToUse` points pay for of an object costing `unlockCost`.
  engine::Routine RevealNextObjectWhilePressed(int pointsToUse, int unlockCost, int currentObjectIndex);
  // The first object in order that is not revealed, or -1.
  int GetNextLockedObjectIndex() const;

  void UpdateRevealStatus(int index);
  void UpdateAllRevealStatus();
  void UpdateOverallProgressBar();
  void UpdatePointsText();
  void CheckRevealButtonInteractable();

  void LoadData();
  void SaveData();
  void CheckAllObjectsRevealed();
  void CheckAllObjectsRevealedAgain();
  // An area that is neither complete nor active opens when the area being left is complete, and
  // takes the locked look when it is not.
  void CheckIfPreviousisFull();
  void Activate();
  void HideAllUnlockableObjects();
  void LockedWorld();
  void ActivateCurrentAndUnlockedObjects();

 private:
  int count() const { return static_cast<int>(unlockableObjects.size()); }
  UnlockableObjectScript* ScriptOf(int index) const;
  void ShowProgressText(int index, bool shown);
  void SetOnMaterials(int index, const char* property, float value);
  void PulseScale(int index);
  void SetProgressBarShown(bool shown);
  // Drains the points the running reveal has used from those held at its start.
  void ChargeConsumed(int pointsAtStart);

  // The press and release handlers this manager hung on the reveal button; they go with it.
  engine::Ref<engine::EventTrigger> buttonHandler_;
};

}  // namespace game
