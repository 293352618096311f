/*
 * Runs hold-to-reveal for one area, from the button press to the stored progress. Start finds the
 * scene's widgets, sizes the per-object lists and loads the stored state, and then the views are
 * set from it. A press starts the routine, which lowers the object's hidden fraction and
 * recomputes the points held frame by frame. A release merely clears isRevealing; the routine
 * notices when it resumes, settles the points and saves. The position of an entry in
 * unlockableObjects is both its place in the reveal order and part of its stored keys, and a press
 * works on the first entry not yet unlocked.
 */
#include "game/world/UnlockableObjectsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/world/CoinSpawner.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/UnlockableObjectScript.h"

namespace game {

namespace {

// These strings have to match the materials' property names exactly; "FillRate" has no leading
// underscore, unlike the other two.
constexpr const char* kFillRate = "FillRate";
constexpr const char* kScaleOfObject = "_ScaleOfObject";
constexpr const char* kUnlocked = "_Unlocked";

// Points drained so far, to the nearest whole point with halves to the even neighbour.
int Rounded(float points) { return static_cast<int>(std::nearbyint(points)); }

// A stored hidden fraction is used only as a fraction: anything else was not written by the game.
float StoredFraction(const StoredFloat& key) {
  float stored = key.Get();
  if (std::isfinite(stored) && stored >= 0 && stored <= 1) return stored;
  // 1.7 is read as 1 and -0.2 as 0. NaN and the infinities take the key's default instead; clamp
  // would hand NaN back unchanged, because comparisons with it are false.
  float used = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : key.absent;
  engine::Log::Warning("stored {} is {}, not a fraction from 0 to 1; read as {}", key.key, stored, used);
  return used;
}

}  // namespace

// The index is the position in unlockableObjects, so reordering or inserting entries ties stored
// progress to other objects. "Manager1" and 0 give "Manager1Object0Unlocked".
StoredFlag UnlockableObjectsManager::UnlockedKey(const std::string& managerID, int index) {
  return {managerID + "Object" + std::to_string(index) + "Unlocked", false};
}

StoredFloat UnlockableObjectsManager::RevealPercentageKey(const std::string& managerID, int index) {
  // The default is 1, so an object with nothing stored counts as fully hidden.
  return {managerID + "Object" + std::to_string(index) + "RevealPercentage", 1.0f};
}

StoredFlag UnlockableObjectsManager::ActiveKey(const std::string& managerID) { return {managerID + "ObjectActive", false}; }

void UnlockableObjectsManager::Awake() {
  // Every area has its own manager: a later one leaves the registered one alone and stays.
  if (!Instance) Instance = this;
}

void UnlockableObjectsManager::OnDestroy() {
  engine::ReleaseInstance(Instance, this);
  // The listeners on the button capture `this`, so they must not outlive the manager. The
  // reference is empty when Start found no button.
  if (engine::EventTrigger* handler = buttonHandler_.Get()) engine::Destroy(handler);
}

void UnlockableObjectsManager::VisitReferences(engine::ReferenceMap& map) {
  for (UnlockableObject& o : unlockableObjects) map(o.gameObject);
  map(progressTexts);
  map(revealButton);
  map(overallProgressBar);
  map(progressBarCanvasGroup);
  map(coinSpawner);
  map(pointsManager);
  map(prefabManager);
}

void UnlockableObjectsManager::Start() {
  if (engine::GameObject* name = engine::FindObject("NameOfArea"))
    if (auto* text = name->GetComponent<engine::Text>()) text->text = areaLocalizedString;
  coinSpawner = engine::FindObjectOfType<CoinSpawner>();
  if (engine::GameObject* button = engine::FindObject("RevealButton")) {
    revealButton = button->GetComponent<engine::Button>();
    auto* handler = button->AddComponent<engine::EventTrigger>();
    handler->onPointerDown.AddListener([this](engine::PointerEventData& e) { OnPointerDown(e); });
    handler->onPointerUp.AddListener([this](engine::PointerEventData& e) { OnPointerUp(e); });
    buttonHandler_ = handler;
  }
  if (engine::GameObject* bar = engine::FindObject("OverallProgressBar")) {
    overallProgressBar = bar->GetComponent<engine::Slider>();
    progressBarCanvasGroup = bar->GetComponent<engine::CanvasGroup>();
  } else {
    engine::Log::Warning("Overall Progress Bar not found in the scene.");
  }

  // The lists are indexed in step with unlockableObjects, so they get their full size, with locked
  // and fully hidden as defaults, before anything below writes to them.
  objectUnlockedStatus.assign(unlockableObjects.size(), false);
  revealPercentages.assign(unlockableObjects.size(), 1.0f);
  objectMaterials.assign(unlockableObjects.size(), {});
  progressTexts.assign(unlockableObjects.size(), nullptr);
  pointsManager = PlayerPointsManager::Instance;
  prefabManager = PrefabManager::Instance;
  for (int i = 0; i < count(); ++i) {
    engine::GameObject* object = unlockableObjects[static_cast<size_t>(i)].gameObject;
    // An entry without an object keeps an empty material list and no text; the helpers that use
    // them accept both.
    if (!object) continue;
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>(true))
      if (auto material = renderer->material()) objectMaterials[static_cast<size_t>(i)].push_back(std::move(material));
    progressTexts[static_cast<size_t>(i)] = object->GetComponentInChildren<engine::Text>(true);
  }

  // Has to come before the calls below, which show the state it reads. It may also switch this
  // manager off and hide its objects.
  LoadData();
  UpdateAllRevealStatus();
  UpdatePointsText();
  ActivateCurrentAndUnlockedObjects();
  CheckRevealButtonInteractable();
  UpdateOverallProgressBar();
}

void UnlockableObjectsManager::OnPointerDown(engine::PointerEventData& eventData) {
  if (revealButton && eventData.pointerCurrentRaycast.gameObject == revealButton->gameObject()) OnRevealButtonPressed();
}

// Unlike a press, a release is not checked against what lies under the pointer, so it also stops
// the reveal after the pointer has slid off the button.
void UnlockableObjectsManager::OnPointerUp(engine::PointerEventData&) { OnRevealButtonReleased(); }

void UnlockableObjectsManager::OnRevealButtonPressed() {
  // A press during a running reveal is ignored, since two routines would both write currentReveal
  // and pointsConsumed. An area that is not active ignores presses too.
  if (isRevealing || !pointsManager || pointsManager->currentPoints <= 0 || !isActive) return;
  int next = GetNextLockedObjectIndex();
  if (next < 0) return;
  StartRoutine(RevealNextObjectWhilePressed(pointsManager->currentPoints,
                                            unlockableObjects[static_cast<size_t>(next)].unlockCost, next));
}

void UnlockableObjectsManager::OnRevealButtonReleased() { isRevealing = false; }

void UnlockableObjectsManager::ChargeConsumed(int pointsAtStart) {
  // Computed anew from the starting points instead of subtracted frame by frame, so rounding
  // errors do not add up. With 50 points at the start and 12.5 consumed, 12 are charged and 38
  // remain. Nothing else may change currentPoints while a reveal runs, as the next call overwrites
  // it.
  pointsManager->currentPoints = std::max(0, pointsAtStart - Rounded(pointsConsumed));
}

engine::Routine UnlockableObjectsManager::RevealNextObjectWhilePressed(int pointsToUse, int unlockCost,
                                                                       int currentObjectIndex) {
  const int i = currentObjectIndex;
  isRevealing = true;
  float elapsed = 0;
  // Has to come before the index is used on any of the lists.
  if (i < 0 || i >= count() || !pointsManager) {
    isRevealing = false;
    co_return;
  }
  const auto at = static_cast<size_t>(i);
  engine::GameObject* object = unlockableObjects[at].gameObject;
  if (UnlockableObjectScript* script = ScriptOf(i)) script->Unlocking();
  ShowProgressText(i, true);

  const float hidden = revealPercentages[at];
  const auto points = static_cast<float>(pointsToUse);
  const auto cost = static_cast<float>(unlockCost);
  // The part of the object the points pay for, at most what is still hidden.
  const float distance = hidden - std::clamp(hidden - points / cost, 0.0f, 1.0f);
  // With 50 points, a cost of 200 and the object fully hidden, the distance is 1 - 0.75 = 0.25,
  // which takes 0.5 seconds at the default baseRevealDuration of 2. The uncovering speed is thus
  // the same however many points are held.
  float duration = baseRevealDuration * distance;
  const int pointsAtStart = pointsManager->currentPoints;
  // With 100 points, a cost of 200 and 0.25 still hidden, the distance stops at 0.25, so 50 points
  // are to be drained and the other 50 are kept.
  const float toConsume = std::min(points, distance * cost);
  // Until the first frame moves them, the reveal stands where it started.
  currentReveal = hidden;
  pointsConsumed = 0;
  if (coinSpawner && object) coinSpawner->StartSpawning(object->transform());

  // Ends on a release, when the affordable distance has been covered, or when the snap below sets
  // duration to 0.
  while (isRevealing && elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    float h = std::clamp(hidden - (elapsed / duration) * distance, 0.0f, 1.0f);
    revealPercentages[at] = h;
    currentReveal = h;
    pointsConsumed = (elapsed / duration) * toConsume;
    ChargeConsumed(pointsAtStart);
    // Float arithmetic need not land exactly on 0, so a remainder of up to 0.005 is snapped to it.
    // Setting duration to 0 ends the loop at its next test, after this frame's views have been
    // updated.
    if (h <= kRevealedBelow) {
      revealPercentages[at] = 0;
      currentReveal = 0;
      duration = 0;
    }
    UpdateRevealStatus(i);
    UpdatePointsText();
    UpdateOverallProgressBar();
    co_await engine::NextFrame();
  }

  if (coinSpawner) coinSpawner->StopSpawning();
  // Also holds when the loop did not run at all: currentReveal is still the starting fraction and
  // pointsConsumed is 0.
  revealPercentages[at] = currentReveal;
  ChargeConsumed(pointsAtStart);

  if (revealPercentages[at] <= kRevealedBelow) {
    // Set before the search below, which would otherwise return this same object as the next one.
    objectUnlockedStatus[at] = true;
    ShowProgressText(i, false);
    if (UnlockableObjectScript* script = ScriptOf(i)) script->Moving();
    int next = GetNextLockedObjectIndex();
    if (next >= 0) {
      if (UnlockableObjectScript* nextScript = ScriptOf(next)) {
        ShowProgressText(next, true);
        nextScript->OnUnlocked();
        PulseScale(next);
      }
    }
    SetOnMaterials(i, kScaleOfObject, kRevealedScale);
    if (unlockableObjects[at].sound && prefabManager) prefabManager->PlayBrainRotSound(unlockableObjects[at].sound);
    CheckAllObjectsRevealedAgain();
  }

  if (UnlockableObjectScript* script = ScriptOf(i)) script->BackToIdle();
  // Saved once at the end and not in each frame. A partial reveal is stored here too, and a later
  // press continues from it.
  SaveData();
  UpdatePointsText();
  UpdateOverallProgressBar();
  CheckRevealButtonInteractable();
  // After a completed reveal the button may still be held down; the next object still waits for a
  // new press.
  isRevealing = false;
}

void UnlockableObjectsManager::PulseScale(int index) {
  engine::GameObject* object = unlockableObjects[static_cast<size_t>(index)].gameObject;
  for (const std::shared_ptr<engine::Material>& material : objectMaterials[static_cast<size_t>(index)]) {
    if (!material->HasProperty(kScaleOfObject)) continue;
    float value = material->GetFloat(kScaleOfObject);
    // Jumps to twice the scale and eases back to the value read before: 1.5 becomes 3, then
    // returns to 1.5 within kPulseSeconds. The callbacks hold the material by shared pointer, so
    // it lives as long as they do.
    material->SetFloat(kScaleOfObject, 2 * value);
    engine::To<float>([material] { return material->GetFloat(kScaleOfObject); },
                      [material](float v) { material->SetFloat(kScaleOfObject, v); }, value, kPulseSeconds)
        .SetTarget(object);
  }
}

int UnlockableObjectsManager::GetNextLockedObjectIndex() const {
  for (int i = 0; i < count(); ++i)
    if (!objectUnlockedStatus[static_cast<size_t>(i)]) return i;
  return -1;
}

UnlockableObjectScript* UnlockableObjectsManager::ScriptOf(int index) const {
  engine::GameObject* object = unlockableObjects[static_cast<size_t>(index)].gameObject;
  return object ? object->GetComponent<UnlockableObjectScript>() : nullptr;
}

void UnlockableObjectsManager::ShowProgressText(int index, bool shown) {
  if (engine::Text* text = progressTexts[static_cast<size_t>(index)]) text->gameObject()->SetActive(shown);
}

void UnlockableObjectsManager::SetOnMaterials(int index, const char* property, float value) {
  for (const std::shared_ptr<engine::Material>& material : objectMaterials[static_cast<size_t>(index)])
    material->SetFloat(property, value);
}

void UnlockableObjectsManager::UpdateRevealStatus(int index) {
  const auto at = static_cast<size_t>(index);
  SetOnMaterials(index, kFillRate, revealPercentages[at]);
  // A hidden fraction of 0.373 shows as "63%". During a reveal "100%" appears only after the snap
  // to 0, since a fraction of 0.006 still rounds to 99.
  if (engine::Text* text = progressTexts[at])
    text->text = std::to_string(std::lround((1 - revealPercentages[at]) * 100)) + "%";
}

void UnlockableObjectsManager::UpdateAllRevealStatus() {
  for (int i = 0; i < count(); ++i) UpdateRevealStatus(i);
}

void UnlockableObjectsManager::UpdateOverallProgressBar() {
  if (!overallProgressBar || unlockableObjects.empty()) return;
  float revealed = 0;
  for (float hidden : revealPercentages) revealed += 1 - hidden;
  // A plain mean in which costs play no part: one object revealed and one half hidden give (1 +
  // 0.5) / 2 = 0.75. The check for an empty list above keeps this from dividing by zero.
  overallProgressBar->SetValue(revealed / static_cast<float>(revealPercentages.size()));
}

void UnlockableObjectsManager::UpdatePointsText() {
  if (pointsManager) pointsManager->UpdatePointsText();
}

void UnlockableObjectsManager::CheckRevealButtonInteractable() {
  if (revealButton) revealButton->interactable = GetNextLockedObjectIndex() >= 0;
}

void UnlockableObjectsManager::LoadData() {
  for (int i = 0; i < count(); ++i) {
    objectUnlockedStatus[static_cast<size_t>(i)] = UnlockedKey(managerID, i).Get();
    revealPercentages[static_cast<size_t>(i)] = StoredFraction(RevealPercentageKey(managerID, i));
  }
  // An area that is already active stays so, whatever is stored.
  if (!isActive) isActive = ActiveKey(managerID).Get();
  // Sets allObjectsRevealed, which the next call reads, so the order matters.
  CheckAllObjectsRevealed();
  CheckIfPreviousisFull();
}

void UnlockableObjectsManager::SaveData() {
  for (int i = 0; i < count(); ++i) UnlockedKey(managerID, i).Set(objectUnlockedStatus[static_cast<size_t>(i)]);
  ActiveKey(managerID).Set(isActive);
  for (int i = 0; i < count(); ++i) RevealPercentageKey(managerID, i).Set(revealPercentages[static_cast<size_t>(i)]);
  if (pointsManager) pointsManager->SavePoints();
  engine::Prefs().Save();
  UpdateOverallProgressBar();
}

void UnlockableObjectsManager::SetProgressBarShown(bool shown) {
  if (overallProgressBar && progressBarCanvasGroup) progressBarCanvasGroup->alpha = shown ? 1.0f : 0.0f;
}

void UnlockableObjectsManager::CheckAllObjectsRevealed() {
  allObjectsRevealed = GetNextLockedObjectIndex() < 0;
  SetProgressBarShown(!allObjectsRevealed);
}

// Unlike the check made on loading, this one reports completion to the prefab manager, so loading
// an area that is already complete does not report it again.
void UnlockableObjectsManager::CheckAllObjectsRevealedAgain() {
  if (GetNextLockedObjectIndex() >= 0) {
    allObjectsRevealed = false;
    return;
  }
  allObjectsRevealed = true;
  if (prefabManager) prefabManager->CurrentComplete();
  SetProgressBarShown(false);
}

void UnlockableObjectsManager::CheckIfPreviousisFull() {
  if (!allObjectsRevealed && !isActive) {
    engine::Scene* scene = engine::Scenes().activeScene();
    // The area being left is the other manager present; a locked one has switched itself off
    // but is still there.
    std::vector<UnlockableObjectsManager*> present =
        scene ? scene->root().GetComponentsInChildren<UnlockableObjectsManager>() : std::vector<UnlockableObjectsManager*>{};
    // The other manager's allObjectsRevealed is false until its own LoadData has run, so the area
    // being left must have started first. With no other manager present the area stays inactive,
    // but without the locked look.
    for (UnlockableObjectsManager* other : present) {
      if (other == this) continue;
      if (other->allObjectsRevealed) {
        isActive = true;
      } else {
        HideAllUnlockableObjects();
        break;
      }
    }
  }
  // Reached whether or not the area was checked, so loading also writes the state back, including
  // fractions that StoredFraction had to correct.
  SaveData();
}

void UnlockableObjectsManager::Activate() {
  isActive = true;
  SaveData();
}

void UnlockableObjectsManager::HideAllUnlockableObjects() {
  LockedWorld();
  SetEnabled(false);
  for (UnlockableObject& o : unlockableObjects)
    if (o.gameObject) o.gameObject->SetActive(false);
}

void UnlockableObjectsManager::LockedWorld() {
  for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    std::shared_ptr<engine::Material> material = renderer->material();
    if (material && material->HasProperty(kUnlocked)) material->SetFloat(kUnlocked, kLockedLook);
  }
}

void UnlockableObjectsManager::ActivateCurrentAndUnlockedObjects() {
  int next = GetNextLockedObjectIndex();
  for (int i = 0; i < count(); ++i) {
    UnlockableObjectScript* script = ScriptOf(i);
    if (!script) continue;
    if (i == next) {
      script->Active();
      ShowProgressText(i, true);
      continue;
    }
    // Objects further on than the next one lose their text and get no trigger; the reveal routine
    // triggers them when their turn comes.
    ShowProgressText(i, false);
    if (objectUnlockedStatus[static_cast<size_t>(i)]) {
      // The scale is not stored, so revealed objects are given it again on each start.
      SetOnMaterials(i, kScaleOfObject, kRevealedScale);
      script->Active();
      script->Moving();
    }
  }
}

}  // namespace game
