/*
 * Takes the game from the loader scene into play and later covers scene changes with a fade. One
 * instance holds the role: a second one makes it run StartUp again and destroys itself. StartUp
 * resets the stored keys, then starts the routine that loads the game scene and fades the panel
 * out.
 */
#include "game/shell/MainMenu.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceLanguage.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/core/SceneIds.h"
#include "game/economy/ModesManager.h"
#include "game/economy/ScoreManager.h"
#include "game/shell/UIManager.h"
#include "game/sound/AudioOnOff.h"

namespace game {

void MainMenu::Awake() {
  if (Instance && Instance != this) {
    // The loader scene loaded again (a progress reset): the one that lives on starts over.
    Instance->StartUp();
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void MainMenu::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void MainMenu::VisitReferences(engine::ReferenceMap& map) {
  map(loadingPanel);
  map(bgMusic);
  map(loadingPanelCanvas);
  map(fadeCanvas);
}

void MainMenu::Start() { StartUp(); }

void MainMenu::StartUp() {
  if (fadeCanvas) fadeCanvas->gameObject()->SetActive(false);
  if (bgMusic) {
    // Muted before it makes a sound, so a player who switched music off never hears it.
    bgMusic->mute = !AudioOnOff::musicOnKey.Get();
    // A repeated start-up leaves music that is already playing to run on.
    if (!bgMusic->isPlaying()) bgMusic->Play();
  }
  // Every run begins in the start mode, in 2D, without a custom set.
  UIManager::firstPlayKey.Set(true);
  ModesManager::is3dKey.Set(false);
  ModesManager::isCustomKey.Set(false);
  ModesManager::StoreMode(modestart);
  if (loadingPanel) {
    loadingPanel->SetActive(true);
    loadingPanelCanvas = loadingPanel->GetComponent<engine::CanvasGroup>();
    // An earlier fade left the alpha at 0.
    if (loadingPanelCanvas) loadingPanelCanvas->alpha = 1;
  }
  // Comes before StartRoutine, so a load or fade still under way from an earlier start-up cannot
  // work on the same panel.
  StopAllRoutines();
  StartRoutine(Loading());
  CheckFirstInstall();
}

void MainMenu::CheckFirstInstall() {
  // A best score above 0 also counts as an existing installation, and the language choice is then
  // left untouched.
  if (ScoreManager::bestScoreKey.Get() > 0 || playFirstKey.Get()) return;
  playFirstKey.Set(true);
  bool japanese = engine::Runtime::Current().services().language().systemLanguage() == engine::SystemLanguage::Japanese;
  japanOnKey.Set(japanese);
}

engine::Routine MainMenu::Loading() {
  co_await engine::Wait(0.1);
  auto load = engine::Scenes().LoadSceneAsync(kGameSceneIndex);
  while (!load->isDone) co_await engine::NextFrame();
  co_await LoadingPanelFade();
}

engine::Routine MainMenu::LoadingPanelFade() {
  co_await engine::Wait(0.02);
  if (!loadingPanel || !loadingPanelCanvas) co_return;
  constexpr float kDuration = 0.25f;
  float elapsed = 0;
  while (elapsed < kDuration) {
    // Unscaled time lets the fade finish even if the game's time scale is 0. After 0.1 s of the
    // 0.25 s, alpha is 0.6; the clamp keeps a long last frame from taking it below 0.
    elapsed += engine::Time::unscaledDeltaTime();
    loadingPanelCanvas->alpha = 1 - std::clamp(elapsed / kDuration, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  loadingPanel->SetActive(false);
  loadingPanelCanvas->alpha = 0;
}

void MainMenu::BuilWorld(int sceneIndex) {
  // A cover raised for a scene the build lacks would never come down again.
  if (!engine::Scenes().HasScene(sceneIndex)) {
    engine::Log::Warning("MainMenu.BuilWorld: the build has no scene {}", sceneIndex);
    return;
  }
  if (!fadeCanvas) {
    engine::Scenes().LoadScene(sceneIndex);
    return;
  }
  fadeCanvas->gameObject()->SetActive(true);
  StartRoutine(BuildWorldTransition(sceneIndex));
}

// Needs a non-null fadeCanvas, which BuilWorld checks first. The wait equals the fade-in's 0.2 s,
// so loading begins once the cover is opaque, and the cover is switched off only after fading out.
engine::Routine MainMenu::BuildWorldTransition(int sceneIndex) {
  fadeCanvas->alpha = 0;
  engine::DOFade(*fadeCanvas, 1, 0.2f);
  co_await engine::Wait(0.2);
  auto load = engine::Scenes().LoadSceneAsync(sceneIndex);
  while (!load->isDone) co_await engine::NextFrame();
  engine::GameObject* cover = fadeCanvas->gameObject();
  engine::DOFade(*fadeCanvas, 0, 0.2f).OnComplete([cover] { cover->SetActive(false); });
}

}  // namespace game
