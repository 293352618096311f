/*
 * Holds which mode is being played and dresses the scene to match. Start loads the stored choice
 * and progress, applies the Japanese variant if it is on, draws the mode through ModeView and
 * wires the buttons. A tap goes through ModeButtonClicked to SelectMode, which stores the choice,
 * tells the listeners and the field, and calls ModeView again; ModeView ends in Mode3D.
 * AlDoispelea and FinalBoss record progress under per-mode keys, which VirtualizedGrid reads to
 * open its locked entries.
 */
#include "game/economy/ModesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/field/FruitManager.h"
#include "game/sound/AudioManager.h"
#include "game/tasks/AchievementManager.h"

namespace game {

namespace {
// The background tiles finer in the 3D presentation, where it stands further back.
constexpr float kBackgroundScale = 0.16f;
// Used with textureBgOrig, when the mode brings no background texture of its own.
constexpr float kDefaultBackgroundScale = 0.32f;
// The 3D background stands this far in front of the camera, behind the container however far the
// camera steps back to fit it; its size and tiling keep the look it has 13 units away.
constexpr float kBackgroundDistance3d = 30;
// 30 / 13 is about 2.31: the background is enlarged by this factor, and its tiling value divided
// by it, 0.21 / 2.31 being about 0.091.
constexpr float kBackgroundReach3d = kBackgroundDistance3d / 13;
constexpr float kBackgroundScale3d = 0.21f / kBackgroundReach3d;
constexpr float kBackgroundDistance2d = 13;
// Mode 8's button is the one the Japanese variant dresses differently.
constexpr size_t kJpButtonMode = 8;
}  // namespace

// The three keys are a prefix and the mode's number, such as "ModesPassed3". Changing a prefix
// would orphan the progress already stored.
StoredFlag ModesManager::ModesOnnKey(int mode) { return {"ModesOnn" + std::to_string(mode)}; }
StoredFlag ModesManager::ModesPassedKey(int mode) { return {"ModesPassed" + std::to_string(mode)}; }
StoredFlag ModesManager::ModesBossKey(int mode) { return {"ModesBoss" + std::to_string(mode)}; }

// Anything outside the list becomes mode 0: 12 in a list of 10 gives 0. An empty list also gives
// 0, which CurrentMode then answers with null.
int ModesManager::ModeInList(int mode, int modeCount) { return mode >= 0 && mode < modeCount ? mode : 0; }

// Without an instance the length of the list is unknown, so the stored number comes back
// unchecked.
int ModesManager::StoredMode(int absent) {
  int stored = engine::Prefs().GetInt(modesKey, absent);
  return Instance ? ModeInList(stored, Instance->ModeCount()) : stored;
}

void ModesManager::StoreMode(int mode) { engine::Prefs().SetInt(modesKey, mode); }

void ModesManager::Awake() { engine::ClaimInstance(Instance, this); }

// The order matters: JpModes swaps the mode's pictures and sounds, so it has to come before
// ModeView draws them. The sounds go to the audio manager last, because for a custom mode ModeView
// is what fills them in.
void ModesManager::Start() {
  LoadData();
  ModesData* mode = CurrentMode();
  if (mode && mode->jp && jp) JpModes();
  ModeView();
  StartRedDot();
  for (size_t i = 0; i < modesData.size(); ++i) {
    engine::Button* button = modesData[i].modeButton;
    if (!button) continue;
    button->onClick.RemoveAllListeners();
    // Copied for the listener, so each button reports its own place in the list.
    int index = static_cast<int>(i);
    button->onClick.AddListener([this, index] { ModeButtonClicked(index); });
  }
  mode = CurrentMode();
  if (mode && !mode->brainRotSounds.empty() && AudioManager::Instance)
    AudioManager::Instance->SetBRSounds(mode->brainRotSounds);
}

void ModesManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void ModesManager::VisitReferences(engine::ReferenceMap& map) {
  for (ModesData& mode : modesData) {
    map(mode.modeButton);
    map(mode.modeButtonFace);
  }
  map(progressionImage);
  map(coinsProgression);
  map(puzzleProgression);
  map(modeTxt);
  map(cutie);
  map(bgMat);
  map(redDot);
  for (engine::GameObject*& o : objects2d) map(o);
  for (engine::GameObject*& o : objects3d) map(o);
  map(bg);
  map(lineRenderer);
  map(parentProgression);
  map(parentProgressionCustom);
}

// Null when the list is empty or the number lies outside it. The pointer leads into modesData, so
// it holds while that vector is not resized.
ModesManager::ModesData* ModesManager::CurrentMode() {
  if (modes < 0 || modes >= static_cast<int>(modesData.size())) return nullptr;
  return &modesData[static_cast<size_t>(modes)];
}

const ModesManager::ModesData* ModesManager::CurrentMode() const {
  return const_cast<ModesManager*>(this)->CurrentMode();
}

bool ModesManager::ReturnCustom() const {
  const ModesData* mode = CurrentMode();
  return mode && mode->isCustom;
}

// The boss picture outranks the passed one. A mode whose boss is beaten but which has no boss
// picture shows the plain picture, even if it is passed too.
ModesManager::SpritePtr ModesManager::ProgressionPicture(const ModesData& mode) {
  if (mode.isPassed && !mode.finalBoss && mode.selectedModeProgressionPassed) return mode.selectedModeProgressionPassed;
  if (mode.finalBoss && mode.selectedModeProgressionBoss) return mode.selectedModeProgressionBoss;
  return mode.selectedModeProgression;
}

void ModesManager::LoadData() {
  // Mode 7 is the choice when nothing is stored. The second read below uses the result as its
  // default, so a missing key raises no warning.
  modes = StoredMode(7);
  // Every reader falls back alike (StoredMode); the warning is given once, here.
  if (int stored = engine::Prefs().GetInt(modesKey, modes); stored != modes)
    engine::Log::Warning("stored mode {} is not in the mode list; playing mode 0", stored);
  modesOn = ModesOnnKey(newModeInt).Get();
  jp = japanOnKey.Get();
  for (size_t i = 0; i < modesData.size(); ++i) {
    int index = static_cast<int>(i);
    // Progress is stored by position in the list, so reordering modesData would hand one mode's
    // progress to another.
    modesData[i].isPassed = ModesPassedKey(index).Get();
    modesData[i].finalBoss = ModesBossKey(index).Get();
  }
}

// Progress is not written here; AlDoispelea and FinalBoss store it as it happens.
void ModesManager::SaveData() {
  StoreMode(modes);
  ModesOnnKey(newModeInt).Set(modesOn);
}

// An unknown mode changes nothing. Otherwise the choice is stored before onModeChange is raised,
// so a listener that reads StoredMode gets the new mode. The variant's and the custom set's
// contents are taken before the field, the sounds and the view are updated from them.
void ModesManager::SelectMode(int mode) {
  if (mode < 0 || mode >= static_cast<int>(modesData.size())) {
    engine::Log::Warning("mode {} is not in the mode list; the mode stays {}", mode, modes);
    return;
  }
  modes = mode;
  // The first pick of the new mode puts the red dot away, and SaveData below stores that so it
  // stays away in later sessions.
  if (!modesOn && mode == newModeInt) {
    modesOn = true;
    if (redDot) redDot->SetActive(false);
  }
  SaveData();
  onModeChange.Raise();
  ModesData& data = *CurrentMode();
  if (data.jp && jp) JpModes();
  if (data.isCustom) TakeCustomSet(data);
  if (FruitManager::Instance) FruitManager::Instance->ChangeMode(mode, data.is3d, data.isCustom);
  if (!data.brainRotSounds.empty() && AudioManager::Instance) AudioManager::Instance->SetBRSounds(data.brainRotSounds);
  ModeView();
}

// The number indexes the list before SelectMode checks it, so it must be valid; the listeners made
// in Start pass list positions.
void ModesManager::ModeButtonClicked(int mode) {
  BuildYourOwnManager* custom = BuildYourOwnManager::Instance;
  // The custom mode has nothing to play until every size has a character: the button leads to
  // the custom panel instead.
  if (modesData[static_cast<size_t>(mode)].isCustom && custom && !custom->CheckAllMenusHaveSelection()) {
    // The current mode stays as it was and nothing is stored.
    custom->EnterCustomMode();
    return;
  }
  SelectMode(mode);
}

// Overwrites the mode's own fields in memory, so a second call changes nothing more.
void ModesManager::JpModes() {
  ModesData* mode = CurrentMode();
  if (!mode) return;
  // Exactly three pictures are needed, in the order plain, passed, boss; with another number the
  // mode keeps its own.
  if (mode->progressionJp.size() == 3) {
    mode->selectedModeProgression = mode->progressionJp[0];
    mode->selectedModeProgressionPassed = mode->progressionJp[1];
    mode->selectedModeProgressionBoss = mode->progressionJp[2];
  }
  if (!mode->brainRotSoundsJp.empty()) mode->brainRotSounds = mode->brainRotSoundsJp;
  if (button2 && modesData.size() > kJpButtonMode && modesData[kJpButtonMode].modeButtonFace)
    modesData[kJpButtonMode].modeButtonFace->sprite = button2;
}

void ModesManager::TakeCustomSet(ModesData& mode) {
  BuildYourOwnManager* custom = BuildYourOwnManager::Instance;
  if (!custom) return;
  // Picked from the custom panel, the panel gives way to the menu.
  custom->ExitCustomMenuFromModes();
  // The loader clears isCustomKey at every start, so the field has not built the stored set in this scene.
  if (!custom->allMenuComplete) custom->AllMenusComplete();
  TakeCustomSounds(mode);
}

// Called from ModeView as well, because a custom mode restored by Start does not pass through
// TakeCustomSet.
void ModesManager::TakeCustomSounds(ModesData& mode) {
  if (!BuildYourOwnManager::Instance) return;
  const auto& voices = BuildYourOwnManager::Instance->customSounds;
  mode.brainRotSounds.assign(voices.begin(), voices.end());
}

// The caller must have checked that bgMat and its material exist. A null texture keeps the one
// already on the material and changes the scale alone, which Mode3D relies on.
void ModesManager::SetBackground(const std::shared_ptr<engine::Texture>& texture, float scale) {
  // A copy of its own, so the shared background material stays as the scene made it.
  auto material = std::make_shared<engine::Material>(*bgMat->drawMaterial());
  if (texture) material->SetTexture("_Texture2D", texture);
  material->SetFloat("_Scale", scale);
  bgMat->SetMaterial(std::move(material));
}

void ModesManager::ModeView() {
  ModesData* mode = CurrentMode();
  if (!mode) return;
  // A mode without its own coin or puzzle picture leaves the one on show.
  if (mode->coinsProgressionSprite && coinsProgression) coinsProgression->sprite = mode->coinsProgressionSprite;
  if (mode->puzzleProgressionSprite && puzzleProgression) puzzleProgression->sprite = mode->puzzleProgressionSprite;
  if (mode->isCustom) TakeCustomSounds(*mode);
  if (progressionImage) progressionImage->sprite = ProgressionPicture(*mode);
  if (modeTxt) modeTxt->text = mode->modeName;
  if (cutie) cutie->sprite = mode->cutie ? mode->cutie : spriteCutieOriginala;
  if (bgMat && bgMat->drawMaterial()) {
    if (mode->textureBg) SetBackground(mode->textureBg, kBackgroundScale);
    else SetBackground(textureBgOrig, kDefaultBackgroundScale);
  }
  if (parentProgression) parentProgression->SetActive(!mode->isCustom);
  if (parentProgressionCustom) parentProgressionCustom->SetActive(mode->isCustom);
  isCustomKey.Set(mode->isCustom);
  Mode3D();
}

// Needs a valid current mode, which ModeView has checked. It must follow ModeView's choice of
// background, since in 3D it rescales the texture set there.
void ModesManager::Mode3D() {
  bool is3d = CurrentMode()->is3d;
  for (engine::GameObject* o : objects2d)
    if (o) o->SetActive(!is3d);
  for (engine::GameObject* o : objects3d)
    if (o) o->SetActive(is3d);
  if (bg) {
    // Flat, as tall as it is wide: a 9:21 phone's view, pulled back after a lost match, stays inside it.
    bg->transform().SetLocalScale(is3d ? engine::Vec3(42, 16, 16) * kBackgroundReach3d : engine::Vec3(32, 32, 12));
    engine::Vec3 at = bg->transform().localPosition();
    at.z = is3d ? kBackgroundDistance3d : kBackgroundDistance2d;
    bg->transform().SetLocalPosition(at);
  }
  // In 3D the guide line stands in front of the pieces; flat, it runs behind them.
  if (lineRenderer) lineRenderer->sortingOrder = is3d ? 12 : -12;
  engine::RenderSettings::SetAntiAliasing(is3d ? 2 : 0);
  if (is3d && bgMat && bgMat->drawMaterial()) SetBackground(nullptr, kBackgroundScale3d);
  // Stored before the event is raised, so a listener that reads the key agrees with the value it
  // is passed.
  is3dKey.Set(is3d);
  on3dOn.Raise(is3d);
}

void ModesManager::StartRedDot() {
  if (!redDot) return;
  if (modesOn) {
    redDot->SetActive(false);
    return;
  }
  redDot->SetActive(true);
  engine::Transform& t = redDot->transform();
  // Swells to 1.1 times its size and back without end, until SelectMode hides the dot.
  engine::DOScale(t, t.localScale() * 1.1f, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

// Records the current mode as passed, once. A mode without a passed picture, or whose boss is
// already beaten, is left unrecorded. For mode 3 this sets "ModesPassed3", and grid entries whose
// secret is 3 open at their next binding.
void ModesManager::AlDoispelea() {
  ModesData* mode = CurrentMode();
  if (!mode || mode->isPassed || !mode->selectedModeProgressionPassed || mode->finalBoss) return;
  mode->isPassed = true;
  if (progressionImage) progressionImage->sprite = mode->selectedModeProgressionPassed;
  ModesPassedKey(modes).Set(true);
}

// The achievement counts each call, while the mode's own mark is set once and needs a boss
// picture. isPassed is not touched.
void ModesManager::FinalBoss() {
  if (AchievementManager::instance) AchievementManager::instance->PlusProgress("boss", 1);
  ModesData* mode = CurrentMode();
  if (!mode || mode->finalBoss || !mode->selectedModeProgressionBoss) return;
  mode->finalBoss = true;
  if (progressionImage) progressionImage->sprite = mode->selectedModeProgressionBoss;
  ModesBossKey(modes).Set(true);
}

}  // namespace game
