#include "game/scenes/LoaderScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/legacy/BuildboxImporter.h"
#include "game/legacy/BuildboxImporterOfData.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"
#include "game/shell/DontDistroy.h"
#include "game/shell/MainMenu.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {
using palette::kTitle;
constexpr Color kCover = palette::kCream;
using palette::kHint;
// Above every canvas of the game and build-world scenes.
constexpr int kLoaderCanvasOrder = 100;
}  // namespace

void BuildLoaderScene(engine::Scene& scene, const ShellAssets& shell) {
  // Before the menu, so its first-install check already sees an imported best score.
  if (!shell.content.legacyImportDiagnostic) scene.CreateObject("BuildboxImporter")->AddComponent<BuildboxImporter>();
  // Everything the menu object uses lives under it, so all of it survives the scene loads.
  engine::GameObject* root = scene.CreateObject("MainMenu");
  auto* menu = root->AddComponent<MainMenu>();
  root->AddComponent<DontDistroy>();
  menu->modestart = shell.content.modestart;

  auto* source = scene.CreateObject("BgMusic", root)->AddComponent<engine::AudioSource>();
  source->clip = shell.music;
  source->loop = true;
  // Audibly under the game's effects (at 0.5): about 9 dB below them.
  source->volume = 0.35f;
  // The menu starts it once it knows whether the player switched music off.
  source->playOnAwake = false;
  menu->bgMusic = source;

  engine::GameObject* canvasObject = scene.CreateObject("LoaderCanvas", root);
  canvasObject->AddComponent<engine::RectTransform>();
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetReferenceResolution(Vec2(1080, 1920));
  canvas->SetMatchWidthOrHeight(0.5f);
  canvas->sortingOrder = kLoaderCanvasOrder;

  engine::Image* loading = ui::Picture(scene, canvasObject, "LoadingPanel", ui::Fill(), kCover, nullptr, true);
  loading->gameObject()->AddComponent<engine::CanvasGroup>();
  ui::Label(scene, loading->gameObject(), "Title", ui::At(Vec2(0.5f), Vec2(0, 120), Vec2(1000, 200)), "mergedrop", 130,
            kTitle);
  ui::Label(scene, loading->gameObject(), "Loading", ui::At(Vec2(0.5f), Vec2(0, -60), Vec2(800, 100)), "Loading...", 54,
            kHint);
  menu->loadingPanel = loading->gameObject();
  if (shell.content.legacyImportDiagnostic) {
    // After the menu, whose start mode it replaces; its text shows while the game scene loads.
    auto* importer = scene.CreateObject("BuildboxImporterOfData", root)->AddComponent<BuildboxImporterOfData>();
    importer->infoText = ui::Label(scene, loading->gameObject(), "ImportInfo",
                                   ui::At(Vec2(0.5f), Vec2(0, -200), Vec2(1000, 100)), "", 40, kHint);
  }

  engine::Image* cover = ui::Picture(scene, canvasObject, "FadeCanvas", ui::Fill(), kCover, nullptr, true);
  menu->fadeCanvas = cover->gameObject()->AddComponent<engine::CanvasGroup>();
}

}  // namespace game
