#include "game/scenes/ModesScene.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/ShaderNames.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/Backgrounds.h"
#include "game/art/ModeArt.h"
#include "game/art/PieceArt.h"
#include "game/art/Sprites.h"
#include "game/art/UiArt.h"
#include "game/economy/ModesManager.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"
#include "game/shell/CameraAdjust.h"
#include "game/shell/CameraManager.h"
#include "game/shell/CurrentModeMark.h"
#include "game/shell/SafeArea.h"
#include "game/shell/UIManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using ui::At;

namespace {

using palette::kInk;
using palette::kTitle;
using palette::kWood;
using palette::kWhite;
constexpr Color kWood3d = Color::Hex(0xd69a5c);
constexpr Color kTable = Color::Hex(0x9a6a42);
constexpr Color kMode2d = Color::Hex(0x7d5429);
constexpr Color kMode3d = Color::Hex(0x215e9e);
// How deep the solid container is: the biggest pieces stand out of its front, as in a toy box.
constexpr float kContainerDepth = 1.8f;
constexpr float kLidDepth = 0.5f;
// Far enough behind the container that the solid one stands in front of it.
constexpr float kBackgroundDistance = 13;
constexpr int kBackgroundOrder = -20;
constexpr float kMascotDiameter = 0.6f;

std::shared_ptr<engine::Material> LitMaterial(Color color, float glossiness) {
  auto material = std::make_shared<engine::Material>(std::string(engine::shaders::kStandard), "Lit");
  material->SetColor("_Color", color);
  material->SetFloat("_Glossiness", glossiness);
  return material;
}

GameObject* Box(engine::Scene& scene, art::ArtCache& art, GameObject* parent, const std::string& name,
                Vec3 localPosition, Vec3 localScale, std::shared_ptr<engine::Material> material) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform().SetLocalPosition(localPosition);
  o->transform().SetLocalScale(localScale);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = art.Get<engine::Mesh>("box", [] { return engine::Mesh::Box(); });
  r->SetSharedMaterial(std::move(material));
  return o;
}

// Each part of the container gets a flat look (its picture, on a child of its own) and a solid one (a lit box as deep
// as the container); the part itself keeps only its collider, so either look can be hidden without touching the
// physics.
void BuildContainerLooks(engine::Scene& scene, art::ArtCache& art, const Container& container, GameObject* table,
                         ModesManager& modes) {
  auto wood = LitMaterial(kWood3d, 0.25f);
  for (GameObject* part : {container.wallLeft, container.wallRight, container.floor, container.lid}) {
    auto* picture = part->GetComponent<engine::SpriteRenderer>();
    if (picture) {
      GameObject* flat = scene.CreateObject("Flat", part);
      auto* copy = flat->AddComponent<engine::SpriteRenderer>();
      copy->sprite = picture->sprite;
      copy->color = picture->color;
      copy->sortingOrder = picture->sortingOrder;
      picture->SetEnabled(false);
      modes.objects2d.push_back(flat);
    }
    // A hair larger than the picture, so its edges never show through the box's faces. The lid is a bar across the
    // middle: seen from below, a lid as deep as the box would darken the top.
    float depth = part == container.lid ? kLidDepth : kContainerDepth;
    modes.objects3d.push_back(Box(scene, art, part, "Solid", Vec3(0), Vec3(1.02f, 1.02f, depth), wood));
  }
  // A frosted back, so the inside of the box reads as inside.
  float bottom = container.floor->transform().position().y, top = container.lid->transform().position().y;
  float width = 2 * std::abs(container.wallLeft->transform().position().x);
  GameObject* back = Box(scene, art, container.body, "Back3d", Vec3(0, (bottom + top) * 0.5f, kContainerDepth * 0.5f),
                         Vec3(width, top - bottom, 0.05f), LitMaterial(Color::White().WithAlpha(0.35f), 0.1f));
  back->GetComponent<engine::MeshRenderer>()->sortingOrder = -15;
  modes.objects3d.push_back(back);
  // The table the container stands on in 3D.
  if (auto* flat = table->GetComponent<engine::SpriteRenderer>()) flat->SetEnabled(false);
  Box(scene, art, table, "Solid", Vec3(0), Vec3(1, 1, kContainerDepth * 1.4f), LitMaterial(kTable, 0.2f));
  modes.objects3d.push_back(table);
}

// The background hangs in front of the camera, square to its view, so it fills the view of either presentation, however
// the camera is placed.
void BuildBackground(engine::Scene& scene, art::ArtCache& art, engine::Camera* camera, ModesManager& modes) {
  GameObject* bg = scene.CreateObject("bg", camera->gameObject());
  bg->transform().SetLocalPosition(Vec3(0, 0, kBackgroundDistance));
  auto* renderer = bg->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = BlockSprite(art);
  renderer->sortingOrder = kBackgroundOrder;
  modes.textureBgOrig = art::DefaultBackgroundTexture(art);
  renderer->SetSharedMaterial(art::BackgroundMaterial(modes.textureBgOrig, 0.32f));
  modes.bg = bg;
  modes.bgMat = renderer;
}

// The mode's pictures, mascot and background, from its piece set (and its Japanese one).
void DressModes(const GameContent& content, art::ArtCache& art, ModesManager& modes) {
  const PieceSetContent* original = content.FindSet("wobbins");
  if (original) modes.spriteCutieOriginala = art::PieceSprite(art, *original, FruitType::Doispe, kMascotDiameter);
  for (size_t i = 0; i < modes.modesData.size() && i < content.modes.size(); ++i) {
    const ModeContent& m = content.modes[i];
    ModesManager::ModesData& data = modes.modesData[i];
    const PieceSetContent* set = content.FindSet(m.set);
    if (!set) continue;
    data.selectedModeProgression = art::ProgressionSprite(art, *set, art::Progress::Plain);
    data.selectedModeProgressionPassed = art::ProgressionSprite(art, *set, art::Progress::Passed);
    // Only a line that goes past the twelfth size has a boss to reach.
    if (m.largest > FruitType::Doispe)
      data.selectedModeProgressionBoss = art::ProgressionSprite(art, *set, art::Progress::Boss);
    if (m.isCustom) continue;
    data.cutie = art::PieceSprite(art, *set, m.largest, kMascotDiameter);
    data.textureBg = art::BackgroundTexture(art, *set);
    if (m.jp > 0 && m.jp <= static_cast<int>(content.fruitsJp.size())) {
      if (const PieceSetContent* jp = content.FindSet(content.fruitsJp[static_cast<size_t>(m.jp - 1)].set)) {
        data.progressionJp = {art::ProgressionSprite(art, *jp, art::Progress::Plain),
                              art::ProgressionSprite(art, *jp, art::Progress::Passed),
                              art::ProgressionSprite(art, *jp, art::Progress::Boss)};
        if (!data.selectedModeProgressionBoss) data.progressionJp[2] = nullptr;
      }
    }
  }
}

// The mode buttons fill the modes panel's card, three to a row; 3D modes are blue. Each shows a
// piece of its set, its name, the set and whether it is 3D, and the mode being played is marked.
void BuildModeButtons(engine::Scene& scene, art::ArtCache& art, GameObject* card, const GameContent& content,
                      ModesManager& modes) {
  // Three columns inside the card's border, each wide enough for the longest name on one line.
  constexpr int kColumns = 3;
  const Vec2 size(248, 84);
  const Vec2 pitch(258, 98);
  int rows = (static_cast<int>(modes.modesData.size()) + kColumns - 1) / kColumns;
  float top = pitch.y * static_cast<float>(rows - 1) * 0.5f + 10;
  for (size_t i = 0; i < modes.modesData.size(); ++i) {
    int row = static_cast<int>(i) / kColumns, column = static_cast<int>(i) % kColumns;
    Vec2 at(pitch.x * static_cast<float>(column - 1), top - pitch.y * static_cast<float>(row));
    bool is3d = i < content.modes.size() && content.modes[i].is3d;
    engine::Button* button = ui::FacedButton(scene, card, "ModeButton" + std::to_string(i), At(Vec2(0.5f), at, size),
                                             art::ButtonSprite(art, size, is3d ? kMode3d : kMode2d), kWhite);
    ui::BlocksDropper(button->gameObject());
    engine::Image* face = ui::Face(*button);
    const ModeContent* mode = i < content.modes.size() ? &content.modes[i] : nullptr;
    const PieceSetContent* set = mode ? content.FindSet(mode->set) : nullptr;
    if (set)
      ui::Picture(scene, face->gameObject(), "SetPiece", At(Vec2(0, 0.5f), Vec2(40, 4), Vec2(60)), kWhite,
                  art::PieceSprite(art, *set, FruitType::Cinci, 0.6f));
    const float textLeft = set ? 0.29f : 0.04f;
    ui::Display(ui::Label(scene, face->gameObject(), "Caption", {Vec2(textLeft, 0.45f), Vec2(0.98f, 1), Vec2(0), Vec2(0)},
                          modes.modesData[i].modeName, 24, kWhite, engine::TextAnchor::MiddleLeft))
        ->wrap = false;
    std::string kind = mode && mode->isCustom ? "my set" : (set ? set->name : "");
    kind += is3d ? " \u00b7 3D" : " \u00b7 2D";
    ui::Label(scene, face->gameObject(), "SetKind", {Vec2(textLeft, 0.1f), Vec2(0.96f, 0.5f), Vec2(0), Vec2(0)}, kind, 21,
              kWhite, engine::TextAnchor::MiddleLeft);
    engine::Image* mark = ui::Picture(scene, face->gameObject(), "CurrentMark", At(Vec2(0, 1), Vec2(16, -14), Vec2(40)),
                                      kWhite, art::PanelSprite(art, Vec2(40), kWhite, 20));
    ui::Label(scene, mark->gameObject(), "Tick", ui::Fill(), "\u2713", 30, is3d ? kMode3d : kMode2d);
    auto* current = button->gameObject()->AddComponent<CurrentModeMark>();
    current->mode = static_cast<int>(i);
    current->mark = mark->gameObject();
    modes.modesData[i].modeButton = button;
    modes.modesData[i].modeButtonFace = face;
  }
}

// The mode's name on the main menu, its progress medal beside the container, the custom set's progress display, and the
// dot on the modes button that waits for the newest mode.
ModeDisplays BuildModeHud(engine::Scene& scene, art::ArtCache& art, GameObject* hud, const GameField& field,
                          const MainMenuScreen& menu, ModesManager& modes) {
  modes.modeTxt =
      ui::Label(scene, menu.panel, "ModeName", At(Vec2(0.5f), Vec2(0, 100), Vec2(900, 76)), "", 56, kTitle);

  // Both progress displays belong to the HUD and stay under every panel.
  engine::RectTransform* medal = ui::Rect(scene, hud, "Progression", At(Vec2(0, 1), Vec2(150, -265), Vec2(130)));
  medal->transform()->SetAsFirstSibling();
  // On wide screens it comes in with the other corners, inside the container's top; a landscape screen has room for it
  // below the coins, beside the container.
  auto* adjust = field.canvas->GetComponent<CameraAdjust>();
  adjust->topSideButtons.push_back(medal);
  adjust->landscapePlaces.push_back({medal, Vec2(0.5f, 1), Vec2(-780, -420)});
  modes.parentProgression = medal->gameObject();
  modes.progressionImage = ui::Picture(scene, medal->gameObject(), "ProgressionImage", ui::Fill(), kWhite);
  modes.progressionImage->preserveAspect = true;

  Vec2 pill(420, 80);
  engine::RectTransform* custom = ui::Rect(scene, hud, "ProgressionCustom", At(Vec2(0.5f), Vec2(0, -690), pill));
  custom->transform()->SetAsFirstSibling();
  // The pill is a display of its own, which the panels fade with the match.
  engine::Image* face = ui::Picture(scene, custom->gameObject(), "Pill", ui::Fill(), kWhite,
                                    art::PanelSprite(art, pill, Color::Hex(0xfff8ea, 0.85f), 30));
  face->preserveAspect = false;
  ui::Label(scene, face->gameObject(), "Caption", ui::Fill(), "My set", 40, kInk);
  modes.parentProgressionCustom = custom->gameObject();

  modes.coinsProgression = field.coinCounter;
  modes.puzzleProgression = field.puzzleCounter;

  engine::Image* dot = ui::Picture(scene, menu.modesButton, "RedDot", At(Vec2(1), Vec2(-12, -12), Vec2(40)), kWhite,
                                   DiscSprite(art, "RedDot", Color::Hex(0xe53935), 1));
  modes.redDot = dot->gameObject();
  // The newest mode is the last one that plays a set of its own.
  for (size_t i = 0; i < modes.modesData.size(); ++i)
    if (!modes.modesData[i].isCustom) modes.newModeInt = static_cast<int>(i);
  return {modes.progressionImage, face};
}

void BuildMascot(engine::Scene& scene, ModesManager& modes) {
  GameObject* mascot = scene.CreateObject("Cutie");
  mascot->transform().SetPosition(Vec3(-2.2f, -5.1f, -1.9f));
  auto* renderer = mascot->AddComponent<engine::SpriteRenderer>();
  renderer->sortingOrder = 20;
  modes.cutie = renderer;
}

void BuildCamera(engine::Scene& scene, engine::Camera* mainCamera, engine::RectTransform* progressionCustom,
                 engine::Transform& mascot, const SceneContent& s) {
  GameObject* cameraObject = mainCamera->gameObject();
  auto* layer = cameraObject->AddComponent<engine::PostProcessLayer>();
  layer->SetEnabled(false);
  auto* volume = scene.CreateObject("PostVolume")->AddComponent<engine::PostProcessVolume>();
  volume->SetEnabled(false);
  auto* camera = cameraObject->AddComponent<CameraManager>();
  camera->mainCamera = mainCamera;
  camera->progressionCustom = progressionCustom;
  camera->mascot = &mascot;
  camera->fieldTop = s.lidY + s.wallThickness;
  camera->fieldBottom = s.floorY - s.wallThickness;
  camera->fieldHalfWidth = s.innerHalfWidth + s.wallThickness;
  camera->fieldDepth = kContainerDepth;
  camera->postlayer = layer;
  camera->postvolume = volume;
}

// Everything on the canvas but the full-screen covers moves into a container that the safe area fits; the covers go on
// hiding the whole screen.
GameObject* BuildSafeArea(engine::Scene& scene, engine::Canvas* canvas, const Covers& covers) {
  GameObject* canvasObject = canvas->gameObject();
  GameObject* area = ui::Rect(scene, canvasObject, "SafeArea", ui::Fill())->gameObject();
  area->transform().SetAsFirstSibling();
  std::vector<GameObject*> moving;
  for (int i = 1; i < canvasObject->childCount(); ++i) {
    GameObject* child = canvasObject->child(i);
    if (child != covers.stopTouch && child != covers.fadeStart) moving.push_back(child);
  }
  for (GameObject* child : moving) child->transform().SetParent(&area->transform(), false);
  auto* safeArea = area->AddComponent<SafeArea>();
  safeArea->canvasScaler = canvas;
  safeArea->fullScreen = covers.backdrops;
  return area;
}

}  // namespace

ModeDisplays BuildModesPresentation(engine::Scene& scene, const GameField& field, const GameScreens& screens,
                                    const GameAssets& assets) {
  ModesManager& modes = *field.modes;
  BuildBackground(scene, assets.art, field.camera, modes);
  BuildContainerLooks(scene, assets.art, field.container, screens.table, modes);
  BuildMascot(scene, modes);
  modes.lineRenderer = field.spawnLine;
  DressModes(assets.content, assets.art, modes);
  BuildModeButtons(scene, assets.art, screens.modesCard, assets.content, modes);

  GameObject* hud = BuildSafeArea(scene, field.canvas, screens.covers);
  ModeDisplays displays = BuildModeHud(scene, assets.art, hud, field, screens.mainMenu, modes);
  BuildCamera(scene, field.camera, modes.parentProgressionCustom->GetComponent<engine::RectTransform>(),
              *modes.cutie->transform(), assets.content.scene);
  return displays;
}

void BuildProgressDisplays(const GameScreens& screens, const ModeDisplays& displays) {
  screens.controller->progressionImage = displays.medal->gameObject()->AddComponent<engine::CanvasGroup>();
  screens.controller->progressionCustom = displays.customPill->gameObject()->AddComponent<engine::CanvasGroup>();
}

}  // namespace game
