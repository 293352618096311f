/*
 * Builds the objects that show and sound a match's effects, and wires each component to what it
 * works on. BuildMatchEffects is the one entry point and runs the builders in turn: merge pop,
 * danger warning, then the best-score banner, which is handed the sounds made just before it.
 * Nothing is animated here: sprites, labels and particle systems are created once as fixed pools
 * and passed on as plain pointers. The field, the screens and the match managers must exist first,
 * since the score text, the failure card and the red line are read while building.
 */
#include "game/scenes/EffectsScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/art/Sprites.h"
#include "game/field/MergePop.h"
#include "game/match/DangerWarning.h"
#include "game/shell/BestScoreBanner.h"
#include "game/shell/MatchSounds.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using ui::At;

namespace {

// Enough for the merges of a busy moment; the oldest is reused after that.
constexpr int kPairs = 4;
constexpr int kBursts = 4;
constexpr int kLabels = 6;
// Over the pieces (10, their eyes 11) and the merge effect (30).
constexpr int kCopyOrder = 12;
constexpr int kBurstOrder = 31;

// With a zero rate and no play on awake the system gives off nothing by itself; particles come
// only when it is told to emit. World space leaves those already in flight where they are when the
// system is moved for another burst.
engine::ParticleSystem* AddBurst(engine::Scene& scene, GameObject* parent, int n) {
  auto* p = scene.CreateObject("MergeBurst" + std::to_string(n), parent)->AddComponent<engine::ParticleSystem>();
  p->duration = 0.1f;
  p->looping = false;
  p->playOnAwake = false;
  p->rateOverTime = 0;
  p->gravity = Vec3(0, -6, 0);
  p->shapeAngle = 180;
  p->maxParticles = 160;
  p->simulationSpace = engine::ParticleSimulationSpace::World;
  p->random = engine::ParticleRandom::Effects;
  p->sortingOrder = kBurstOrder;
  return p;
}

void BuildMergePop(engine::Scene& scene, const GameField& field, const GameScreens& screens, const GameAssets& assets) {
  GameObject* holder = scene.CreateObject("MergePop");
  auto* pop = holder->AddComponent<MergePop>();
  pop->camera = field.camera;
  pop->canvas = field.canvas;
  // Two renderers per pair, so 4 pairs give MergeCopy0 to MergeCopy7. Their sprites are left unset
  // here.
  for (int i = 0; i < 2 * kPairs; ++i) {
    auto* copy = scene.CreateObject("MergeCopy" + std::to_string(i), holder)->AddComponent<engine::SpriteRenderer>();
    copy->sortingOrder = kCopyOrder;
    pop->copies.push_back(copy);
  }
  for (int i = 0; i < kBursts; ++i) pop->bursts.push_back(AddBurst(scene, holder, i));
  // The points in the score's face and ink, smaller.
  const engine::Text& score = *screens.hud.score;
  // The labels hang from the canvas, not the holder, because they are UI texts. The size is
  // multiplied before it is divided: a score of 100 gives 60, while 3 / 5 on its own would be
  // integer 0.
  for (int i = 0; i < kLabels; ++i) {
    engine::Text* label = ui::Label(scene, field.canvas->gameObject(), "MergePoints" + std::to_string(i),
                                    At(Vec2(0.5f), Vec2(0.0f), Vec2(300, 110)), "", score.fontSize * 3 / 5, score.color);
    label->font = score.font;
    pop->labels.push_back(label);
  }
  // Under the game-over line, clear of the dropper and its piece.
  pop->newSizeText = ui::Label(scene, field.canvas->gameObject(), "NewSize", At(Vec2(0.5f, 1), Vec2(0, -640), Vec2(900, 110)),
                               "", 72, palette::kTitle);
  pop->newSizeText->font = score.font;
  // The radii are indexed by piece type and read once, so a body changed after the scene is built
  // does not reach them.
  for (int size = 0; size < kFruitTypeCount; ++size)
    pop->radii[static_cast<size_t>(size)] = assets.content.body.Radius(static_cast<FruitType>(size));
}

void BuildDangerWarning(engine::Scene& scene, const GameField& field, const MatchManagers& match,
                        const GameAssets& assets) {
  const SceneContent& s = assets.content.scene;
  GameObject* holder = scene.CreateObject("DangerWarning");
  auto* warning = holder->AddComponent<DangerWarning>();
  warning->detection = match.detection;
  warning->line = field.deadLine;
  // Just above the line, across the container: it shrinks to its middle as the time runs out.
  GameObject* bar = scene.CreateObject("DangerCountdown", holder);
  // With a block one unit high, a centre 0.12 up and a height of 0.1 leave the bar's lower edge
  // 0.07 above the line.
  bar->transform().SetPosition(Vec3(0, s.deadLineY + 0.12f, 0));
  bar->transform().SetLocalScale(Vec3(2 * s.innerHalfWidth, 0.1f, 1));
  auto* barRenderer = bar->AddComponent<engine::SpriteRenderer>();
  barRenderer->sprite = BlockSprite(assets.art);
  // Taken from the line, which must therefore exist and have its order set by now.
  barRenderer->sortingOrder = field.deadLine->sortingOrder;
  warning->countdown = barRenderer;
}

MatchSounds* BuildMatchSounds(engine::Scene& scene, const GameField& field, const GameAssets& assets) {
  auto* sounds = scene.CreateObject("MatchSounds")->AddComponent<MatchSounds>();
  // The same source the settings' sound switch is given, so these clips go through it too.
  sounds->effects = field.effects;
  const EffectClips& clips = assets.sounds;
  sounds->shake = clips.shake;
  sounds->hammer = clips.hammer;
  sounds->lost = clips.lost;
  sounds->revived = clips.revived;
  sounds->newBest = clips.newBest;
  sounds->reward = clips.reward;
  return sounds;
}

// A ribbon across the top edge of the failure card, above its title.
void BuildBestScoreBanner(engine::Scene& scene, const GameScreens& screens, MatchSounds* sounds) {
  // The card is 1180 high, its top edge 590 above the centre. The ribbon spans 558 to 642 and so
  // straddles that edge, while the title at rest ends at 535.
  engine::Image* ribbon = ui::Picture(scene, screens.failed.card, "BestScoreBanner",
                                      At(Vec2(0.5f), Vec2(0, 600), Vec2(520, 84)), Color::Hex(0xf5b82e));
  engine::Text* words = ui::Label(scene, ribbon->gameObject(), "Words", ui::Fill(), "", 54, palette::kWhite);
  words->font = screens.hud.score->font;
  ribbon->gameObject()->SetActive(false);
  // On an object of its own, so that hiding the ribbon does not deactivate the component that
  // holds it.
  auto* banner = scene.CreateObject("BestScoreCelebration")->AddComponent<BestScoreBanner>();
  banner->banner = ribbon->gameObject();
  banner->label = words;
  banner->sounds = sounds;
}

}  // namespace

void BuildMatchEffects(engine::Scene& scene, const GameField& field, const GameScreens& screens,
                       const MatchManagers& match, const GameAssets& assets) {
  BuildMergePop(scene, field, screens, assets);
  BuildDangerWarning(scene, field, match, assets);
  BuildBestScoreBanner(scene, screens, BuildMatchSounds(scene, field, assets));
}

}  // namespace game
