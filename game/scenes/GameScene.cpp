/*
 * Builds the playing field of the game scene and the assets it is made from. GameAssets paints or
 * synthesises its templates, animator controllers and sounds from the content, and BuildGameScene
 * then places objects and hands their components plain pointers into those assets, so the assets
 * must outlive the scenes built from them. The canvas pictures come before the dropper, which
 * needs the next-piece image, and before the merge manager, whose rewards are aimed at the two
 * counters. The objects later builders need go back to the caller in a GameField.
 */
#include "game/scenes/GameScene.h"

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/Sprites.h"
#include "game/art/UiArt.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/custom/BuildYourOwnManager1.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/field/FruitManagerUI.h"
#include "game/field/FruitParent.h"
#include "game/field/Hand.h"
#include "game/field/HookManager.h"
#include "game/field/Laser.h"
#include "game/field/MergeManager.h"
#include "game/field/MergePushEffect.h"
#include "game/match/GameManager.h"
#include "game/shell/CameraAdjust.h"
#include "game/shell/PerformanceManager.h"
#include "game/sound/AudioManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Color kBackground = Color::Hex(0xfdf1d8);
constexpr Color kWall = Color::Hex(0xc58b4e);

// One burst of 18 particles at time zero makes the whole effect, since the steady rate is zero. It
// neither loops nor plays on awake, so whoever uses a copy has to start it. The 0.6 s duration
// outlasts the longest particle life of 0.55 s.
std::unique_ptr<GameObject> MakeMergeEffect() {
  auto effect = engine::MakeTemplate("MergeEffect");
  auto* p = effect->AddComponent<engine::ParticleSystem>();
  p->duration = 0.6f;
  p->looping = false;
  p->playOnAwake = false;
  p->startLifetime = engine::ParticleRange(0.25f, 0.55f);
  p->startSpeed = engine::ParticleRange(1.5f, 3.5f);
  p->startSize = engine::ParticleRange(0.06f, 0.16f);
  p->startColor = Color::Hex(0xfff6c2);
  p->gravity = Vec3(0, -5, 0);
  p->rateOverTime = 0;
  p->bursts = {{0.0f, 18}};
  p->shapeRadius = 0.2f;
  p->shapeAngle = 180;
  p->maxParticles = 64;
  // In world space, particles already thrown stay on their own paths if the effect's object is
  // moved.
  p->simulationSpace = engine::ParticleSimulationSpace::World;
  p->sortingOrder = 30;
  return effect;
}

// The caller owns the template. Its picture starts fully transparent, so a copy stays unseen until
// something raises the alpha, and it takes no raycasts, so it cannot block a button it passes
// over.
std::unique_ptr<GameObject> MakeRewardIcon(const std::string& name, std::shared_ptr<engine::Sprite> sprite) {
  auto icon = engine::MakeTemplate(name);
  auto* rect = icon->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(Vec2(72.0f));
  auto* image = icon->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  image->color = Color::White().WithAlpha(0);
  image->raycastTarget = false;
  return icon;
}

// Wraps one animated property in a clip with a single track. An empty path means the object that
// carries the Animator, and a name such as "Claw" means the child so named, so renaming that child
// must be matched here.
engine::AnimationClip Clip(std::string name, float length, std::string path, engine::AnimatedProperty property,
                           std::vector<engine::Keyframe> keys) {
  engine::AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.tracks.push_back({std::move(path), property, {}, std::move(keys)});
  return clip;
}

// The hook's claws swing open on a drop and close again.
std::shared_ptr<const engine::AnimatorController> MakeHookController() {
  auto c = std::make_shared<engine::AnimatorController>("Hook");
  c->AddTrigger("open");
  c->AddState("Closed", nullptr);
  // The first and last keys repeat the size BuildDropper gives the claw, 0.5 by 0.12, so the swing
  // starts and ends at its resting shape. At 0.12 s it is widest, 0.75 by 0.09. Change the sizes
  // together or the claw will jump.
  c->AddState("Open", std::make_shared<engine::AnimationClip>(Clip(
                          "HookOpen", 0.35f, "Claw", engine::AnimatedProperty::LocalScale,
                          {{0, {0.5f, 0.12f, 1, 0}}, {0.12f, {0.75f, 0.09f, 1, 0}}, {0.35f, {0.5f, 0.12f, 1, 0}}})));
  // The empty source state lets the trigger open the claws from whatever state the hook is in.
  c->AddTransition("", "Open", "open");
  // With no trigger named, the return to Closed waits for the exit time of 1.0, the end of the
  // clip.
  c->AddTransition("Open", "Closed", "", 1.0f);
  return c;
}

// The hand leans toward the slot of the piece about to appear and drops on a release.
std::shared_ptr<const engine::AnimatorController> MakeHandController() {
  auto c = std::make_shared<engine::AnimatorController>("Hand");
  c->AddState("Idle", nullptr);
  // Each of the five states shares its name with the trigger that enters it, Back1 to Back5, so
  // code that sets these triggers depends on the exact spelling.
  for (int n = 1; n <= 5; ++n) {
    std::string trigger = "Back" + std::to_string(n);
    c->AddTrigger(trigger);
    // The lean grows by 8 degrees a slot: Back1 ends at 8, Back3 at 24 and Back5 at 40.
    float lean = 8.0f * static_cast<float>(n);
    c->AddState(trigger, std::make_shared<engine::AnimationClip>(
                             Clip(trigger, 0.25f, "", engine::AnimatedProperty::LocalEulerAngles,
                                  {{0, {0, 0, 0, 0}}, {0.25f, {0, 0, lean, 0}}})));
    // Reachable from every state, so a new lean can replace an earlier one. A lean has no exit of
    // its own, and the hand leaves it on another trigger.
    c->AddTransition("", trigger, trigger);
  }
  c->AddTrigger("ReleaseTrigger");
  // The swing starts at -20 degrees and ends at 0, upright, so the move on to Idle, which has no
  // clip, causes no jump.
  c->AddState("Release", std::make_shared<engine::AnimationClip>(
                             Clip("Release", 0.3f, "", engine::AnimatedProperty::LocalEulerAngles,
                                  {{0, {0, 0, -20, 0}}, {0.3f, {0, 0, 0, 0}}})));
  c->AddTransition("", "Release", "ReleaseTrigger");
  c->AddTransition("Release", "Idle", "", 1.0f);
  return c;
}

// The Japanese piece set of a mode, or none.
const std::string* JpSetOf(const GameContent& content, const ModeContent& mode) {
  // A mode counts the Japanese sets from 1, and zero or less means it has none: jp 2 picks
  // fruitsJp[1]. The result points into the content and lives as long as it does.
  return mode.jp > 0 ? &content.fruitsJp[static_cast<size_t>(mode.jp - 1)].set : nullptr;
}

// The modes that say their sizes get the voice line of their piece set, and of their Japanese one.
std::vector<std::string> VoicedSets(const GameContent& content) {
  std::vector<std::string> sets;
  // Modes before the first voiced one are passed over. With no more modes than that the list is
  // empty, and a set shared by two voiced modes is listed twice.
  for (size_t i = AudioManager::kFirstVoicedMode; i < content.modes.size(); ++i) {
    sets.push_back(content.modes[i].set);
    if (const std::string* jp = JpSetOf(content, content.modes[i])) sets.push_back(*jp);
  }
  return sets;
}

// The centre is a world position even when there is a parent, while the size is a local scale, so
// a scaled parent would stretch the block. A null parent puts it at the root of the scene.
GameObject* Block(engine::Scene& scene, art::ArtCache& art, GameObject* parent, const std::string& name, Vec2 centre,
                  Vec2 size, Color color, int order) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform().SetPosition(Vec3(centre, 0.0f));
  o->transform().SetLocalScale(Vec3(size, 1.0f));
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->sprite = BlockSprite(art);
  r->color = color;
  r->sortingOrder = order;
  return o;
}

Container BuildContainer(engine::Scene& scene, art::ArtCache& art, const SceneContent& s) {
  GameObject* body = scene.CreateObject("Container");
  auto* rigidbody = body->AddComponent<engine::Rigidbody>();
  // Kinematic and without gravity, the body moves when code moves it, and the weight of the pieces
  // does not push it down.
  rigidbody->SetKinematic(true);
  rigidbody->SetUseGravity(false);
  int walls = engine::LayerMask::NameToLayer("Walls");
  float t = s.wallThickness;
  float height = s.lidY - s.floorY;
  float midY = (s.lidY + s.floorY) * 0.5f;
  // Half the outside width, walls included, which the floor and lid span so that they close the
  // corners under and over the walls.
  float outer = s.innerHalfWidth + t;
  // Each part is a child of the body, so it follows when the body is rocked, and it sits on the
  // Walls layer, which layer masks can pick out.
  auto part = [&](const char* name, Vec2 centre, Vec2 size) {
    GameObject* o = Block(scene, art, body, name, centre, size, kWall, 2);
    o->layer = walls;
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetFriction(s.wallFriction);
    return o;
  };
  Container c{};
  c.body = body;
  // The walls lie wholly outside the inner width and run one thickness past floor and lid. With a
  // half width of 2, thickness 0.2, floor at -3 and lid at 2, the left wall is centred at (-2.1,
  // -0.5), its inner face at -2, and is 5.4 tall, from -3.2 to 2.2.
  c.wallLeft = part("WallLeft", {-(s.innerHalfWidth + t * 0.5f), midY}, {t, height + 2 * t});
  c.wallRight = part("WallRight", {s.innerHalfWidth + t * 0.5f, midY}, {t, height + 2 * t});
  // The top face of the floor lies exactly at floorY, and the lid's lower face at lidY in the same
  // way, so the content's numbers describe the free space inside.
  c.floor = part("Floor", {0, s.floorY - t * 0.5f}, {2 * outer, t});
  c.lid = part("capac", {0, s.lidY + t * 0.5f}, {2 * outer, t});
  return c;
}

// Returns the line that shows where the held piece falls.
engine::LineRenderer* BuildDropper(engine::Scene& scene, const GameAssets& assets, GameObject* fruits,
                                   engine::Image* nextImage) {
  const SceneContent& s = assets.content.scene;
  GameObject* dropper = scene.CreateObject("Dropper");
  dropper->transform().SetPosition(Vec3(0, 2.55f, 0));

  GameObject* line = scene.CreateObject("SpawnLine", dropper);
  auto* lr = line->AddComponent<engine::LineRenderer>();
  lr->width = 0.035f;
  lr->color = Color::White().WithAlpha(0.6f);
  lr->sortingOrder = 1;
  auto* laser = line->AddComponent<Laser>();
  // Each named layer adds its bit to the mask, so the order of the names does not matter and a
  // repeated name changes nothing.
  for (const std::string& layer : s.laserIgnoresLayers) laser->layerMaskToIgnore |= engine::LayerMask::GetMask(layer);
  // The line starts hidden. FruitManager gets the object below as its fruitSpawnLine.
  line->SetActive(false);

  GameObject* hook = scene.CreateObject("Hook", dropper);
  hook->transform().SetLocalPosition(Vec3(0, 0.75f, 0));
  // Block takes a world position, so the dropper's height and the hook's offset are added again:
  // 2.55 + 0.75 = 3.3, which puts the claw right on the hook. Move the dropper and this sum, like
  // the hand's, has to follow.
  Block(scene, assets.art, hook, "Claw", Vec2(0, 2.55f + 0.75f), Vec2(0.5f, 0.12f), Color::Hex(0x5a4632), 12);
  hook->AddComponent<engine::Animator>()->SetController(assets.hookController);
  hook->AddComponent<HookManager>();

  GameObject* hand = scene.CreateObject("Hand", dropper);
  hand->transform().SetPosition(Vec3(0.55f, 2.55f + 0.55f, 0.0f));
  auto* handPicture = hand->AddComponent<engine::SpriteRenderer>();
  handPicture->sprite = HandSprite(assets.art, Color::Hex(0xf2c29b), 0.26f);
  handPicture->sortingOrder = 12;
  auto* handAnimator = hand->AddComponent<engine::Animator>();
  handAnimator->SetController(assets.handController);
  hand->AddComponent<Hand>()->animator = handAnimator;

  auto* field = dropper->AddComponent<FruitManager>();
  field->mergeParticlePrefab = assets.mergeEffect.get();
  field->initialParticlePoolSize = s.initialParticlePoolSize;
  field->fruitsParent = &fruits->transform();
  field->fruitSpawnLine = line;
  field->spawnDelay = s.spawnDelay;
  field->speed = s.speed;
  field->spatiu = s.spatiu;
  // The assets outlive every load of the scene, and so every field that asks for a set.
  auto setOf = [&pieces = assets.pieces](const std::string& name, int spawnable, FruitType largest) -> PieceSetSource {
    // The set is looked up when the source is called, not while the scene is built. Name and
    // limits are copied into the source because the arguments are gone by then.
    return [&pieces, name, spawnable, largest] {
      const std::vector<Fruit*>& all = pieces.Set(name);
      // The largest type is included, hence the + 1: a largest type of value 4 gives the five
      // pieces 0 to 4, and spawnable 3 gives the first three for dropping. The set must hold at
      // least that many pieces, as the ranges are not checked here.
      return PieceSet{{all.begin(), all.begin() + static_cast<int>(largest) + 1}, {all.begin(), all.begin() + spawnable}};
    };
  };
  // Kept in the content's order, like modesData in BuildGameScene, so one mode index fits both
  // lists.
  for (const ModeContent& m : assets.content.modes) field->fruits.push_back(FruitData{m.jp, setOf(m.set, m.spawnable, m.largest)});
  for (const JpSetContent& jp : assets.content.fruitsJp)
    field->fruitsJp.push_back(FruitJpData{setOf(jp.set, jp.spawnable, FruitType::Treispe)});
  dropper->AddComponent<FruitManagerUI>()->nextFruitImage = nextImage;
  return lr;
}

// Makes a picture pinned to one point of its parent. As both anchors are the same, the size delta
// is the actual size and the position is an offset from that point. The sprite may be null, as for
// the next piece, whose picture is set later.
engine::Image* UiElement(engine::Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                         Vec2 size, std::shared_ptr<engine::Sprite> sprite) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

}  // namespace

// Members are initialised in the order the header declares them, which this list relies on:
// content first, then the art cache, then the pieces and icons that use them. The voiced sets are
// read from the content member, because the loaded parameter has been moved from.
GameAssets::GameAssets(GameContent loaded)
    : content(std::move(loaded)),
      pieces(content, art),
      mergeEffect(MakeMergeEffect()),
      coinIcon(MakeRewardIcon("CoinIcon", art::IconSprite(art, art::Icon::Coin))),
      puzzleIcon(MakeRewardIcon("PuzzleIcon", art::IconSprite(art, art::Icon::Puzzle))),
      handController(MakeHandController()),
      hookController(MakeHookController()),
      sounds(MakeEffectClips(VoicedSets(content))) {}

GameField BuildGameScene(engine::Scene& scene, const GameAssets& assets, CustomSetBuilder customSetBuilder) {
  const SceneContent& s = assets.content.scene;
  // The sign comes from the content, where a negative value pulls down. The merge particles do not
  // use it and have a gravity of their own.
  scene.physics().SetGravity(Vec2(0, s.gravity));

  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition(s.cameraPosition);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = s.orthographicSize;
  camera->backgroundColor = kBackground;

  Container container = BuildContainer(scene, assets.art, s);
  // Placed at the root and not under the container's body, so the line stays still while the body
  // is rocked.
  GameObject* deadLine = Block(scene, assets.art, nullptr, "DeadLine", Vec2(0, s.deadLineY),
                              Vec2(2 * s.innerHalfWidth, 0.03f), Color::Hex(0xe04848, 0.55f), 3);
  GameObject* fruits = scene.CreateObject("Fruits");
  fruits->AddComponent<FruitParent>();

  GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->AddComponent<engine::RectTransform>();
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetReferenceResolution(Vec2(1080, 1920));
  canvas->SetMatchWidthOrHeight(0.5f);
  engine::Image* coins =
      UiElement(scene, canvasObject, "CoinCounter", Vec2(0, 1), Vec2(120, -110), Vec2(84),
                art::IconSprite(assets.art, art::Icon::Coin));
  engine::Image* puzzles =
      UiElement(scene, canvasObject, "PuzzleCounter", Vec2(1, 1), Vec2(-120, -110), Vec2(84),
                art::IconSprite(assets.art, art::Icon::Puzzle));
  engine::Image* next = UiElement(scene, canvasObject, "NextFruit", Vec2(1, 1), Vec2(-120, -260), Vec2(120), nullptr);
  // On wide screens the corners come in beside the container. Our panels are laid out on the portrait reference,
  // which they keep there too.
  auto* adjust = canvasObject->AddComponent<CameraAdjust>();
  adjust->topSideButtons = {coins->rectTransform(), puzzles->rectTransform(), next->rectTransform()};
  // A landscape screen leaves the container's sides free: the coins stand under the score to its left, the puzzles and
  // the next piece opposite them, clear of the pieces and the dropper.
  adjust->landscapePlaces.push_back({coins->rectTransform(), Vec2(0.5f, 1), Vec2(-820, -270)});
  // Offsets here run from the top centre. Half the portrait reference is 540 wide, so 820 lies 280
  // beyond its edge, a place that exists only on a wide screen.
  adjust->landscapePlaces.push_back({puzzles->rectTransform(), Vec2(0.5f, 1), Vec2(820, -130)});
  adjust->landscapePlaces.push_back({next->rectTransform(), Vec2(0.5f, 1), Vec2(780, -290)});
  adjust->canvasScaler = canvas;
  adjust->wideReferenceResolution = canvas->referenceResolution();

  engine::LineRenderer* spawnLine = BuildDropper(scene, assets, fruits, next);

  scene.CreateObject("GameManager")->AddComponent<GameManager>();
  // It sets the physics step: the content's at the top rate, coarser ones on a slow device.
  scene.CreateObject("PerformanceManager")->AddComponent<PerformanceManager>()->fullRateStep = s.fixedDeltaTime;
  auto* merge = scene.CreateObject("MergeManager")->AddComponent<MergeManager>();
  // The templates stay owned by the assets, and the manager gets plain pointers to them.
  merge->uiCoinPrefab = assets.coinIcon.get();
  merge->uiPuzzlePrefab = assets.puzzleIcon.get();
  merge->canvas = canvas;
  merge->uiTarget = coins->rectTransform();
  merge->uiPuzzleTarget = puzzles->rectTransform();
  auto* push = scene.CreateObject("MergePushEffect")->AddComponent<MergePushEffect>();
  push->pushRadius = s.pushRadius;
  push->minMaxPushMagnitude = s.minMaxPushMagnitude;
  push->pushMagnitude = s.pushMagnitude;
  auto* wallet = scene.CreateObject("CollectablesManager")->AddComponent<CollectablesManager>();
  auto* modes = scene.CreateObject("ModesManager")->AddComponent<ModesManager>();
  for (const ModeContent& m : assets.content.modes) {
    ModesManager::ModesData data;
    // Voices are found by set name. A set without an entry leaves the mode's list as it was
    // default-made, which is the normal case for a mode that does not say its sizes.
    if (auto voice = assets.sounds.voices.find(m.set); voice != assets.sounds.voices.end())
      data.brainRotSounds = voice->second;
    if (const std::string* jp = JpSetOf(assets.content, m))
      if (auto voice = assets.sounds.voices.find(*jp); voice != assets.sounds.voices.end())
        data.brainRotSoundsJp = voice->second;
    data.modeName = m.modeName;
    data.is3d = m.is3d;
    data.isCustom = m.isCustom;
    data.jp = m.jp > 0;
    modes->modesData.push_back(std::move(data));
  }
  GameObject* audio = scene.CreateObject("AudioManager");
  auto* source = audio->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  // Every clip peaks near 0.6: at half volume three at once stay clear of full scale over the
  // music, and the music (the loader's, at 0.35) sits about 9 dB under them.
  source->volume = 0.5f;
  auto* sounds = audio->AddComponent<AudioManager>();
  // The same source is returned as the field's effects, so a change to its volume reaches every
  // sound played on it.
  sounds->mergeSource = source;
  sounds->mergeClips = assets.sounds.merges;
  sounds->dropSound = assets.sounds.drop;
  sounds->clickSound = assets.sounds.click;
  sounds->coinSound = assets.sounds.coin;
  sounds->coinsSound = assets.sounds.coins;
  // Exactly one of the two is created and the other stays null, so users of the returned field
  // must check which one they have.
  BuildYourOwnManager* builder = nullptr;
  BuildYourOwnManager1* simpleBuilder = nullptr;
  if (customSetBuilder == CustomSetBuilder::Full)
    builder = scene.CreateObject("BuildYourOwnManager")->AddComponent<BuildYourOwnManager>();
  else
    simpleBuilder = scene.CreateObject("BuildYourOwnManager1")->AddComponent<BuildYourOwnManager1>();

  return GameField{.camera = camera,
                   .container = container,
                   .spawnLine = spawnLine,
                   .deadLine = deadLine->GetComponent<engine::SpriteRenderer>(),
                   .canvas = canvas,
                   .coinCounter = coins,
                   .puzzleCounter = puzzles,
                   .wallet = wallet,
                   .modes = modes,
                   .builder = builder,
                   .simpleBuilder = simpleBuilder,
                   .effects = source};
}

}  // namespace game
