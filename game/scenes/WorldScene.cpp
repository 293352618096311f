/*
 * Builds the world where points are spent to reveal objects area by area, and the main menu button
 * that leads to it. The WorldAssets constructor makes the lasting pieces first: sounds, animation
 * controllers, the coin and one template tree per area. BuildWorldScene then fills a scene in a
 * fixed order, with the view, the screens, the area sequence and the click sound, each builder
 * handing on what a later one wires up. The scene holds the coin and the area templates as plain
 * pointers, so the assets must outlive it. BuildWorldEntry stands apart and adds to the game scene
 * instead.
 */
#include "game/scenes/WorldScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderNames.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/art/Backgrounds.h"
#include "game/art/Sprites.h"
#include "game/art/UiArt.h"
#include "game/art/WorldArt.h"
#include "game/economy/CollectablesManager.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"
#include "game/sound/AudioManager.h"
#include "game/sound/Synth.h"
#include "game/world/AnimObjects.h"
#include "game/world/BaseManager.h"
#include "game/world/ButtonsManager.h"
#include "game/world/ChangeMaterialColors.h"
#include "game/world/CoinSpawner.h"
#include "game/world/FadeProgression.h"
#include "game/world/NameOfComingSoon.h"
#include "game/world/ParticlesTowardsObject.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/RandomIdleOffset.h"
#include "game/world/UnlockableObjectScript.h"
#include "game/world/UnlockableObjectsManager.h"
#include "game/world/WorldViewFit.h"

namespace game {

using engine::AnimatedProperty;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using ui::At;

namespace {

using palette::kInk;
using palette::kWhite;
constexpr Color kBuild = Color::Hex(0x9b5de5);
constexpr Color kDot = Color::Hex(0xe53935);

// Areas come to rest here: their objects gather about the height coins fly to. The camera frames
// the area's room above the buttons; coins rise from the reveal button.
constexpr Vec3 kAreaOrigin{0, 2, 0};
constexpr float kOrthographicSize = 8;
// Half the width of an area's room that every screen shows.
constexpr float kShownHalfWidth = 4.5f;
// With the origin at height 2, the camera sits at (0, 2.5, -10), half a unit above the point where
// areas rest.
constexpr Vec3 kCameraPosition = kAreaOrigin + Vec3(0, 0.5f, -10);
// Works out to (0, -3.6, 0), which is 6.1 units below the camera's height. It moves with
// kAreaOrigin, but the reveal button is placed in canvas units, so the two must be lined up again
// if either changes.
constexpr Vec3 kCoinSource = kAreaOrigin + Vec3(0, -5.6f, 0);
constexpr Vec3 kAreaCentre = kAreaOrigin + Vec3(0, 1, 0);
// An incoming area starts a whole room away, out of sight.
constexpr float kSpawnDistance = 12;

// Drawing orders: the sky, the place, its decorations, the objects front to back, the coins and
// the sparkles.
constexpr int kSkyOrder = -100;
constexpr int kPlaceOrder = 0;
constexpr int kDecorationOrder = 2;
// Object orders grow by ten for each unit an object stands below kWorldAreaHighest. They stay
// under the coins at 200 as long as the objects of an area spread over less than 19 units of
// height.
constexpr int kFirstObjectOrder = 10;
constexpr int kCoinOrder = 200;
constexpr int kEffectOrder = 210;

// Makes a clip with a single track, so each animation here drives one property. A looping clip
// needs its last key to fall at its length and to equal its first, or every round would begin with
// a jump.
engine::AnimationClip Clip(const std::string& name, float length, bool loop, AnimatedProperty property,
                           std::vector<engine::Keyframe> keys) {
  engine::AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.loop = loop;
  clip.tracks.push_back({"", property, {}, std::move(keys)});
  return clip;
}

// Moves the finished clip into shared, read-only ownership. After this no holder can change its
// keys, so a clip can be reused without a copy.
std::shared_ptr<const engine::AnimationClip> Shared(engine::AnimationClip clip) {
  return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

// What a revealed object (or a decoration) does while it lives: sways from its foot, bobs, or
// pulses; none for one that stands still.
std::shared_ptr<const engine::AnimationClip> MotionClip(WorldMotion motion, const std::string& name) {
  switch (motion) {
    case WorldMotion::Sway:
      // The outward swing takes 0.8 s and the full swing from 3 to -3 takes 1.6 s, twice the time
      // for twice the angle, so the pace stays even on average.
      return Shared(Clip(name, 3.2f, true, AnimatedProperty::LocalEulerAngles,
                         {{0, Vec4(0)}, {0.8f, {0, 0, 3, 0}}, {2.4f, {0, 0, -3, 0}}, {3.2f, Vec4(0)}}));
    case WorldMotion::Bob:
      // These are local positions about zero, not offsets from where the object stands. The
      // animated body must therefore rest at its parent's origin, and the parent carries the real
      // place.
      return Shared(Clip(name, 2.2f, true, AnimatedProperty::LocalPosition,
                         {{0, Vec4(0)}, {1.1f, {0, 0.09f, 0, 0}}, {2.2f, Vec4(0)}}));
    case WorldMotion::Pulse:
      // Scales around 1, so a body that needs another resting size must get it from its parent or
      // its sprite.
      return Shared(Clip(name, 1.6f, true, AnimatedProperty::LocalScale,
                         {{0, Vec4(1)}, {0.8f, {1.05f, 1.06f, 1, 0}}, {1.6f, Vec4(1)}}));
    case WorldMotion::None: break;
  }
  // Callers have to expect null for None: MakeObjectController leaves out the Moving state, while
  // MakeDecorationController keeps an Idle state without a clip.
  return nullptr;
}

// Idle breathes a little; Active pops in; Unlocking shivers while points flow in; ScaleUp
// swells as the object becomes the next to reveal; Moving is the revealed object's own motion.
std::shared_ptr<const engine::AnimatorController> MakeObjectController(WorldMotion motion) {
  // One controller is made for each motion and shared by all objects that move that way. Only the
  // Moving state differs between them.
  auto c = std::make_shared<engine::AnimatorController>(std::string("UnlockableObject_") + ToString(motion));
  c->AddState("Idle", Shared(Clip("Idle", 3.0f, true, AnimatedProperty::LocalScale,
                                  {{0, Vec4(1)}, {1.5f, {0.99f, 1.02f, 1, 0}}, {3.0f, Vec4(1)}})));
  // Starts at 0.9, overshoots to 1.06 and ends at exactly 1, the scale at which Idle begins, so
  // the handover shows no step.
  c->AddState("Active", Shared(Clip("Active", 0.35f, false, AnimatedProperty::LocalScale,
                                    {{0, {0.9f, 0.9f, 1, 0}}, {0.2f, {1.06f, 1.06f, 1, 0}}, {0.35f, Vec4(1)}})));
  // Loops through a small turn to either side. It animates rotation while the other fixed states
  // animate scale, and it begins and ends upright.
  c->AddState("Unlocking", Shared(Clip("Unlocking", 0.4f, true, AnimatedProperty::LocalEulerAngles,
                                       {{0, Vec4(0)}, {0.1f, {0, 0, 2.5f, 0}}, {0.3f, {0, 0, -2.5f, 0}}, {0.4f, Vec4(0)}})));
  c->AddState("ScaleUp", Shared(Clip("ScaleUp", 0.45f, false, AnimatedProperty::LocalScale,
                                     {{0, Vec4(1)}, {0.2f, {1.15f, 1.15f, 1, 0}}, {0.45f, Vec4(1)}})));
  for (const char* trigger : {"Active", "Unlocking", "ScaleUp"}) c->AddTrigger(trigger);
  c->AddTrigger("BackToIdle");
  // A reveal that completes sets Moving and BackToIdle together: back to idle first, so the
  // object ends up moving.
  c->AddTransition("", "Active", "Active");
  c->AddTransition("", "Unlocking", "Unlocking");
  c->AddTransition("", "ScaleUp", "ScaleUp");
  c->AddTransition("", "Idle", "BackToIdle");
  // An object that stands still gets neither the trigger nor the state, so for it a finished
  // reveal has only BackToIdle to act on.
  if (auto moving = MotionClip(motion, "Moving")) {
    c->AddTrigger("Moving");
    c->AddState("Moving", moving);
    c->AddTransition("", "Moving", "Moving");
  }
  // The two one-shot states return to Idle without a trigger, at the end of their clips. Unlocking
  // loops and has no such way out, so it shivers until a trigger moves it on.
  c->AddTransition("Active", "Idle", "", 1.0f);
  c->AddTransition("ScaleUp", "Idle", "", 1.0f);
  return c;
}

// Decorations have no triggers, because they are never revealed: a single state runs for as long
// as they live.
std::shared_ptr<const engine::AnimatorController> MakeDecorationController(WorldMotion motion) {
  auto c = std::make_shared<engine::AnimatorController>(std::string("Decoration_") + ToString(motion));
  c->AddState("Idle", MotionClip(motion, "Idle"));
  return c;
}

// The area's name drops in on its ribbon.
std::shared_ptr<const engine::AnimatorController> MakeBannerController() {
  auto c = std::make_shared<engine::AnimatorController>("AreaBanner");
  c->AddTrigger("FadeAppear");
  // The resting state has no clip and so leaves the scale alone. FadeAppear ends at scale 1, which
  // is why the ribbon keeps its full size once Shown takes over.
  c->AddState("Shown", nullptr);
  c->AddState("FadeAppear", Shared(Clip("FadeAppear", 0.45f, false, AnimatedProperty::LocalScale,
                                        {{0, {0.6f, 0.6f, 1, 0}}, {0.25f, {1.08f, 1.08f, 1, 0}}, {0.45f, Vec4(1)}})));
  c->AddTransition("", "FadeAppear", "FadeAppear");
  c->AddTransition("FadeAppear", "Shown", "", 1.0f);
  return c;
}

// The points counter jumps when points are added.
std::shared_ptr<const engine::AnimatorController> MakeCounterController() {
  auto c = std::make_shared<engine::AnimatorController>("PointsCounter");
  // These are the object controller's trigger names without Moving. Only Active has a transition
  // here, so setting one of the others leaves the counter in its state.
  for (const char* trigger : {"Active", "ScaleUp", "Unlocking", "BackToIdle"}) c->AddTrigger(trigger);
  c->AddState("Idle", nullptr);
  c->AddState("Active", Shared(Clip("Active", 0.4f, false, AnimatedProperty::LocalScale,
                                    {{0, Vec4(1)}, {0.15f, {1.2f, 1.2f, 1, 0}}, {0.4f, Vec4(1)}})));
  c->AddTransition("", "Active", "Active");
  c->AddTransition("Active", "Idle", "", 1.0f);
  return c;
}

// Makes a template, not an object in a scene. WorldAssets owns it and the coin spawner is given a
// plain pointer to it.
std::unique_ptr<GameObject> MakeCoin(art::ArtCache& art) {
  auto coin = engine::MakeTemplate("Coin");
  coin->transform().SetLocalScale(Vec3(0.55f));
  auto* r = coin->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::IconSprite(art, art::Icon::Coin);
  r->sortingOrder = kCoinOrder;
  return coin;
}

// Every picture of an area is drawn with the reveal shader, so the locked look reaches all of it.
std::shared_ptr<engine::Material> RevealMaterial(float hidden) {
  // Each call makes a new material, so the fill of one picture in a template can differ from that
  // of its neighbours. Sharing one material would reveal them all together.
  auto m = std::make_shared<engine::Material>(std::string(engine::shaders::kReveal), "Reveal");
  m->SetFloat("FillRate", hidden);
  m->SetFloat("_ScaleOfObject", UnlockableObjectsManager::kRevealedScale);
  m->SetFloat("_Unlocked", 1);
  return m;
}

// The hidden share becomes the material's FillRate: 0 for the place and its decorations, which
// show from the start, and 1 for objects that are still to be revealed.
engine::SpriteRenderer* Picture(GameObject* object, std::shared_ptr<engine::Sprite> sprite, int order, float hidden) {
  auto* r = object->AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
  r->SetSharedMaterial(RevealMaterial(hidden));
  return r;
}

std::string ObjectName(WorldShape shape) {
  std::string name = ToString(shape);
  // Goes through unsigned char because toupper is undefined for negative values, which a plain
  // char may hold. A shape spelled "well" gives an object named "Well".
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// The revealed share, on a pill a little above the object.
void AddProgressText(art::ArtCache& art, GameObject* object, float height) {
  GameObject* holder = object->CreateChild("Progress");
  holder->transform().SetLocalPosition(Vec3(0, height + 0.4f, 0));
  // Canvas units are shrunk a hundredfold, so the 190 by 84 pill measures 1.9 by 0.84 in the
  // world. The text can then be laid out at a sharp font size of 50.
  holder->transform().SetLocalScale(Vec3(0.01f));
  auto* rect = holder->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(Vec2(190, 84));
  holder->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
  GameObject* percent = holder->CreateChild("Percent");
  auto* percentRect = percent->AddComponent<engine::RectTransform>();
  // Anchors from corner to corner with no extra size make the pill fill its canvas, so the size is
  // set in one place, on the holder.
  percentRect->SetAnchors(Vec2(0), Vec2(1));
  percentRect->SetSizeDelta(Vec2(0));
  auto* pill = percent->AddComponent<engine::Image>();
  pill->sprite = art::PanelSprite(art, Vec2(190, 84), Color::Hex(0x3b2a3a, 0.8f), 40);
  pill->raycastTarget = false;
  auto* text = percent->AddComponent<engine::Text>();
  text->text = "0%";
  text->fontSize = 50;
  text->color = kWhite;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  // Only the inner object is switched off. The holder and its canvas stay active, and the label
  // shows once Percent is activated.
  percent->SetActive(false);
}

// Builds one area as a template tree: the backdrop, its decorations, the colours, and then either
// just a name or a manager with its revealable objects. It reads the controllers, the art and the
// reveal sound from the assets, so those must be ready first.
std::unique_ptr<GameObject> MakeArea(const WorldAreaContent& area, const WorldAssets& assets) {
  // An area that is still to come is named by a fixed word instead of its managerID, which is used
  // only for areas with a manager.
  std::string id = area.comingSoon() ? "ComingSoon" : area.managerID;
  auto root = engine::MakeTemplate("Area" + id);

  GameObject* place = root->CreateChild("Place");
  // Puts the backdrop at the middle of its bounds. Bounds of -6 and 10, for example, give a centre
  // of 2.
  place->transform().localPosition() =
      Vec3((art::kPlaceLeft + art::kPlaceRight) / 2, (art::kPlaceBottom + art::kPlaceTop) / 2, 0);
  Picture(place, art::WorldPlaceSprite(area.place), kPlaceOrder, 0);

  GameObject* decorations = root->CreateChild("Decorations");
  for (const art::PlaceDecoration& d : art::WorldPlaceDecorations(area.place)) {
    // The animation moves the body about its holder's place.
    GameObject* holder = decorations->CreateChild("Decoration");
    holder->transform().SetLocalPosition(Vec3(d.position, 0));
    GameObject* body = holder->CreateChild("Body");
    Picture(body, d.sprite, kDecorationOrder, 0);
    // The lookup throws if the motion has no controller, so a new WorldMotion must also be added
    // to the loop in the WorldAssets constructor.
    body->AddComponent<engine::Animator>()->SetController(assets.decorationControllers.at(d.motion));
    body->AddComponent<RandomIdleOffset>();
  }

  // Set before the branch below because both kinds of area blend the sky to their own colours.
  auto* colours = root->AddComponent<ChangeMaterialColors>();
  colours->targetTopColor = area.topColor;
  colours->targetBottomColor = area.bottomColor;

  // Such an area ends here, with its name but no UnlockableObjectsManager, so nothing in it can be
  // revealed and it has no progress to report.
  if (area.comingSoon()) {
    root->AddComponent<NameOfComingSoon>()->areaLocalizedString = area.name;
    return root;
  }
  auto* manager = root->AddComponent<UnlockableObjectsManager>();
  manager->managerID = area.managerID;
  manager->areaLocalizedString = area.name;
  for (const WorldObjectContent& item : area.objects) {
    GameObject* object = root->CreateChild(ObjectName(item.shape));
    object->transform().SetLocalPosition(Vec3(item.position, 0));
    object->AddComponent<UnlockableObjectScript>();
    GameObject* body = object->CreateChild("Body");
    // Nearer objects (lower on the screen) are drawn over those behind them.
    int order = kFirstObjectOrder + static_cast<int>(std::lround((kWorldAreaHighest - item.position.y) * 10));
    // An object 2.5 units below kWorldAreaHighest gets order 10 + 25 = 35, and one at that height
    // gets 10. Objects less than 0.1 apart in height can round to the same order, which leaves
    // their overlap undecided.
    Picture(body, art::WorldObjectSprite(item.shape, item.width), order, 1);
    body->AddComponent<engine::Animator>()->SetController(assets.objectControllers.at(item.motion));
    body->AddComponent<RandomIdleOffset>();
    // Width times aspect is the picture's height. A picture 2 wide with an aspect of 1.5 is 3
    // tall, and its pill goes 3.4 above the object's origin.
    AddProgressText(assets.art, object, item.width * art::WorldObjectAspect(item.shape));
    // Entries keep the order of the content, and each pairs an object with its cost and the sound
    // of its reveal.
    manager->unlockableObjects.push_back({object, item.unlockCost, assets.objectRevealed});
  }
  return root;
}

// Coloured bits that burst from the middle of the area, and sparkles that gather into it.
void BuildCompletionEffects(engine::Scene& scene, PrefabManager& sequence) {
  GameObject* centre = scene.CreateObject("AreaCentre");
  centre->transform().SetPosition(kAreaCentre);
  auto* confetti = centre->AddComponent<engine::ParticleSystem>();
  // Neither looping nor started on its own, the effect stays still until the sequence plays it.
  // The sparkles below are set up the same way.
  confetti->looping = false;
  confetti->playOnAwake = false;
  confetti->duration = 1.2f;
  confetti->startLifetime = engine::ParticleRange(0.8f, 1.4f);
  confetti->startSpeed = engine::ParticleRange(4, 8);
  confetti->startSize = engine::ParticleRange(0.12f, 0.28f);
  confetti->startColor = Color::Hex(0xffd43b);
  confetti->gravity = Vec3(0, -9, 0);
  // With no steady rate, the single burst at time 0 gives every particle. Its 60 fit under the
  // limit of 80; a larger burst needs a higher limit as well.
  confetti->rateOverTime = 0;
  confetti->bursts = {{0.0f, 60}};
  confetti->shapeAngle = 60;
  confetti->maxParticles = 80;
  confetti->sortingOrder = kEffectOrder;
  sequence.particleSystem1 = confetti;

  GameObject* sparkleObject = scene.CreateObject("Sparkles", centre);
  auto* sparkles = sparkleObject->AddComponent<engine::ParticleSystem>();
  sparkles->looping = false;
  sparkles->playOnAwake = false;
  sparkles->duration = 1.0f;
  sparkles->startLifetime = engine::ParticleRange(0.6f, 1.0f);
  // The particles have no speed of their own: they appear spread around the centre, and
  // ParticlesTowardsObject alone draws them in.
  sparkles->startSpeed = 0;
  sparkles->startSize = engine::ParticleRange(0.1f, 0.22f);
  sparkles->startColor = Color::Hex(0xfff6c2);
  sparkles->rateOverTime = 0;
  sparkles->bursts = {{0.0f, 40}};
  sparkles->shapeRadius = 4.5f;
  sparkles->shapeAngle = 180;
  sparkles->maxParticles = 48;
  sparkles->sortingOrder = kEffectOrder;
  auto* gather = sparkleObject->AddComponent<ParticlesTowardsObject>();
  // The target is the parent's transform, so the gathering point follows if the centre is moved.
  gather->target = &centre->transform();
  gather->speed = 5;
  sequence.particleSystem2 = sparkles;
}

}  // namespace

// Members are initialised in the order the struct declares them, whatever the order written here.
// The coin is painted through art, so art must stay declared before it. Destruction runs in
// reverse, which lets the area templates and the coin go before the art.
WorldAssets::WorldAssets(WorldContent loaded)
    : content(std::move(loaded)),
      spendLoop(synth::SpendLoop()),
      objectRevealed(synth::ObjectRevealed()),
      areaComplete(synth::AreaComplete()),
      click(synth::Click()),
      bannerController(MakeBannerController()),
      counterController(MakeCounterController()),
      coin(MakeCoin(art)) {
  // Covers every motion named in MotionClip, which is what lets MakeArea look controllers up
  // without checking.
  for (WorldMotion motion : {WorldMotion::None, WorldMotion::Sway, WorldMotion::Bob, WorldMotion::Pulse}) {
    objectControllers[motion] = MakeObjectController(motion);
    decorationControllers[motion] = MakeDecorationController(motion);
  }
  // Passes the half-built assets to MakeArea, so this has to come last, after the controllers, the
  // sounds and the art.
  for (const WorldAreaContent& area : content.areas) areas.push_back(MakeArea(area, *this));
}

WorldViewFit& BuildWorldView(engine::Scene& scene, const WorldAssets& assets) {
  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // Needs at least one area in the content, since front() on an empty list is undefined. The first
  // area's colours dress the scene until the areas blend in their own.
  const WorldAreaContent& first = assets.content.areas.front();
  camera->backgroundColor = first.bottomColor;

  // The sky: wide enough for a landscape window, as tall as the view.
  GameObject* sky = scene.CreateObject("BgColor");
  sky->transform().SetLocalScale(Vec3(60, 1, 1));
  auto* skyRenderer = sky->AddComponent<engine::SpriteRenderer>();
  skyRenderer->sprite = BlockSprite(assets.art);
  skyRenderer->sortingOrder = kSkyOrder;
  skyRenderer->SetSharedMaterial(art::GradientMaterial(first.topColor, first.bottomColor));

  // The canvas is not known yet: BuildWorldScreens sets it on this component afterwards. The
  // component belongs to the camera object, so the returned reference lasts only as long as that
  // object.
  auto* fit = cameraObject->AddComponent<WorldViewFit>();
  fit->camera = camera;
  fit->sky = &sky->transform();
  fit->baseSize = kOrthographicSize;
  fit->basePosition = kCameraPosition;
  fit->shownHalfWidth = kShownHalfWidth;
  return *fit;
}

WorldScreens BuildWorldScreens(engine::Scene& scene, WorldViewFit& view, const WorldAssets& assets) {
  // First in the scene, so the frame's Update logic already sees this frame's presses.
  GameObject* events = scene.CreateObject("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->transform().SetAsFirstSibling();

  GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->AddComponent<engine::RectTransform>();
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  // Positions and sizes below are in units of this 1080 by 1920 layout, not in screen pixels.
  canvas->SetReferenceResolution(Vec2(1080, 1920));
  // Completes the view made by BuildWorldView, which is why the view has to be built before the
  // screens.
  view.canvas = canvas;

  // The foot of the screen takes the area's bottom colour, so the buttons sit on calm ground.
  engine::Image* fade = ui::Picture(scene, canvasObject, "FadeBg", {Vec2(0, 0), Vec2(1, 0), Vec2(0, 250), Vec2(0, 500)},
                                    assets.content.areas.front().bottomColor, art::FadeBandSprite(assets.art));
  fade->preserveAspect = false;

  // The action is given as text and the ButtonsManager object is created only later, in
  // BuildAreaSequence. Renaming either side breaks the link without a compile error.
  ui::ActionButton(scene, canvasObject, "BackButton", At(Vec2(0, 1), Vec2(110, -110), Vec2(140)),
                   art::WorldIconSprite(assets.art, art::WorldIcon::Back), kWhite, "ButtonsManager.BackToGame",
                   {std::to_string(kGameSceneIndex)});

  // The points, and the button that adds some; the counter jumps when it does.
  engine::Image* counter = ui::Picture(scene, canvasObject, "PointsCounter", At(Vec2(1, 1), Vec2(-250, -110), Vec2(300, 110)),
                                       kWhite, art::PanelSprite(assets.art, Vec2(300, 110), Color::Hex(0xfff8ea), 55));
  counter->preserveAspect = false;
  ui::Picture(scene, counter->gameObject(), "Icon", At(Vec2(0, 0.5f), Vec2(60, 0), Vec2(84)), kWhite,
              art::IconSprite(assets.art, art::Icon::Puzzle));
  engine::Text* points = ui::Label(scene, counter->gameObject(), "Points", At(Vec2(0, 0.5f), Vec2(185, 0), Vec2(180, 90)),
                                   "0", 54, kInk, engine::TextAnchor::MiddleCenter);
  counter->gameObject()->AddComponent<engine::Animator>()->SetController(assets.counterController);
  auto* bounce = counter->gameObject()->AddComponent<AnimObjects>();
  engine::Button* add = ui::ActionButton(scene, canvasObject, "AddPointsButton", At(Vec2(1, 1), Vec2(-60, -110), Vec2(90)),
                                         art::WorldIconSprite(assets.art, art::WorldIcon::Plus), kWhite, "ButtonsManager.AddPoints");
  // Adds to the button's named action instead of replacing it, so one click both adds points and
  // makes the counter jump. The pointer is captured by value because the listener outlives this
  // function.
  add->onClick.AddListener([bounce] { bounce->Active(); });

  // The area's name on its ribbon, which drops in again as the player steps to another area.
  engine::Image* banner = ui::Picture(scene, canvasObject, "AreaBanner", At(Vec2(0.5f, 1), Vec2(0, -290), Vec2(680, 150)),
                                      kWhite, art::RibbonSprite(assets.art, Vec2(680, 150)));
  banner->preserveAspect = false;
  banner->gameObject()->AddComponent<engine::Animator>()->SetController(assets.bannerController);
  auto* appear = banner->gameObject()->AddComponent<FadeProgression>();
  // Covers the middle 76% of the ribbon's width and its upper 80%, about 517 by 120 units, which
  // keeps the name off the ribbon's ends.
  ui::Label(scene, banner->gameObject(), "NameOfArea", {Vec2(0.12f, 0.2f), Vec2(0.88f, 1), Vec2(0), Vec2(0)}, "", 60,
            kWhite);

  // The area's progress above the reveal button.
  engine::Image* barBack = ui::Picture(scene, canvasObject, "OverallProgressBar", At(Vec2(0.5f, 0), Vec2(0, 420), Vec2(700, 54)),
                                       kWhite, art::PanelSprite(assets.art, Vec2(700, 54), Color::Hex(0x3b2a3a, 0.55f), 27));
  barBack->preserveAspect = false;
  // Hidden, and the button below greyed, until an area with something to reveal says otherwise.
  barBack->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0;
  // The negative size leaves a margin of 6 units on each side, so the fill area is 688 by 42
  // inside a bar of 700 by 54.
  engine::RectTransform* fillArea = ui::Rect(scene, barBack->gameObject(), "FillArea",
                                             {Vec2(0), Vec2(1), Vec2(0), Vec2(-12)});
  engine::Image* fill = ui::Picture(scene, fillArea->gameObject(), "Fill", ui::Fill(), kWhite,
                                    art::PanelSprite(assets.art, Vec2(680, 42), Color::Hex(0xffc83a), 21));
  fill->preserveAspect = false;
  auto* bar = barBack->gameObject()->AddComponent<engine::Slider>();
  bar->fillRect = fill->rectTransform();
  // The slider only displays a value, so the player cannot drag it.
  bar->interactable = false;
  // Starts the bar empty without telling listeners, since no progress has actually changed.
  bar->SetValueWithoutNotify(0);

  // Held to reveal: a press on it, not a click, does the work.
  engine::Button* reveal = ui::FacedButton(scene, canvasObject, "RevealButton", At(Vec2(0.5f, 0), Vec2(0, 210), Vec2(270)),
                                           art::WorldIconSprite(assets.art, art::WorldIcon::Build), kWhite);
  reveal->interactable = false;
  engine::Image* face = ui::Face(*reveal);
  face->preserveAspect = true;
  // A child of the face, not of the button, so the caption moves and scales along with the face.
  ui::Label(scene, face->gameObject(), "Caption", At(Vec2(0.5f, 0), Vec2(0, -22), Vec2(420, 60)), "Hold to build", 40, kWhite);

  // Makes one step button, which changes the area and replays the ribbon's drop. The helper may
  // capture by reference because it is used only inside this function, but its click listener
  // lives on and so copies the appear pointer.
  auto step = [&](const char* name, float x, art::WorldIcon icon, const char* action) {
    engine::Button* button = ui::ActionButton(scene, canvasObject, name, At(Vec2(0.5f, 0), Vec2(x, 210), Vec2(150)),
                                              art::WorldIconSprite(assets.art, icon), kWhite, action);
    button->onClick.AddListener([appear] { appear->ProgressionAppear(); });
    return button->gameObject();
  };
  GameObject* previous = step("PreviousButton", -360, art::WorldIcon::Previous, "PrefabManager.SpawnPreviousPrefab");
  GameObject* next = step("NextButton", 360, art::WorldIcon::Next, "PrefabManager.SpawnNextPrefab");
  // Only the parts that BuildAreaSequence hands to its managers are returned. The scene owns them,
  // so these pointers must not be kept past its end.
  return {reveal, points, previous, next};
}

// Runs after the screens because the managers need their buttons and points label.
void BuildAreaSequence(engine::Scene& scene, const WorldScreens& screens, const WorldAssets& assets) {
  scene.CreateObject("PlayerPointsManager")->AddComponent<PlayerPointsManager>()->pointsText = screens.points;
  scene.CreateObject("ButtonsManager")->AddComponent<ButtonsManager>()->revealButton = screens.revealButton;

  GameObject* spawnerObject = scene.CreateObject("CoinSpawner");
  spawnerObject->transform().SetPosition(kCoinSource);
  auto* spendSound = spawnerObject->AddComponent<engine::AudioSource>();
  spendSound->playOnAwake = false;
  spendSound->volume = 0.6f;
  auto* spawner = spawnerObject->AddComponent<CoinSpawner>();
  // Lends the template while the assets keep ownership, so the spawner must never delete it.
  spawner->coinToSpawn = assets.coin.get();
  spawner->orangeSound = assets.spendLoop;
  // A steady trickle of coins while the button is held.
  spawner->spawnInterval = 0.18f;
  spawner->moveSpeed = 7;
  spawner->maxRotationSpeed = 360;
  spawner->spawnRadius = 0.5f;

  GameObject* sequenceObject = scene.CreateObject("PrefabManager");
  // The manager's own position is the place where areas come to rest, so moving this object would
  // shift them away from the camera and the coins' path.
  sequenceObject->transform().SetPosition(kAreaOrigin);
  auto* effects = sequenceObject->AddComponent<engine::AudioSource>();
  effects->playOnAwake = false;
  auto* sequence = sequenceObject->AddComponent<PrefabManager>();
  // The order of the content is the order in which the previous and next buttons step through the
  // areas.
  for (const auto& area : assets.areas) sequence->prefabs.push_back(area.get());
  sequence->spawnDistance = kSpawnDistance;
  sequence->previousButton = screens.previousButton;
  sequence->nextButton = screens.nextButton;
  sequence->complete = assets.areaComplete;
  // Comes after the manager exists, because it stores both particle systems in it.
  BuildCompletionEffects(scene, *sequence);
}

namespace {

// The buttons' clicks, at the loudness of the game scene's effects.
void BuildButtonSounds(engine::Scene& scene, const WorldAssets& assets) {
  GameObject* audio = scene.CreateObject("AudioManager");
  auto* source = audio->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->volume = 0.5f;
  auto* sounds = audio->AddComponent<AudioManager>();
  // AudioManager gets just this one source and the click here, as the build world sets up no other
  // sounds on it.
  sounds->mergeSource = source;
  sounds->clickSound = assets.click;
}

}  // namespace

void BuildWorldScene(engine::Scene& scene, const WorldAssets& assets) {
  // The order matters: the screens write their canvas into the view, and the sequence takes
  // pointers to the screens' buttons and label.
  WorldViewFit& view = BuildWorldView(scene, assets);
  const WorldScreens screens = BuildWorldScreens(scene, view, assets);
  BuildAreaSequence(scene, screens, assets);
  BuildButtonSounds(scene, assets);
}

void BuildWorldEntry(engine::Scene& scene, const GameField& field, const GameScreens& screens, const GameAssets& assets,
                     const WorldContent& world) {
  // A round house beside the play button, with the points there are to spend under it.
  engine::Button* entry =
      ui::ActionButton(scene, screens.mainMenu.panel, "BuildButton", At(Vec2(0.5f), Vec2(365, -30), Vec2(170)),
                       art::WorldIconSprite(assets.art, art::WorldIcon::Build), kWhite, "BaseManager.BuilWorld",
                       {std::to_string(kBuildWorldSceneIndex)});
  ui::BlocksDropper(entry->gameObject());
  GameObject* button = entry->gameObject();
  engine::Image* badge = ui::Picture(scene, button, "PuzzleBadge", At(Vec2(0.5f, 0), Vec2(0, -6), Vec2(140, 58)), kWhite,
                                     art::PanelSprite(assets.art, Vec2(140, 58), kBuild, 29));
  badge->preserveAspect = false;
  // Adds one more label to the wallet's list, so the labels already registered there keep showing
  // the points too.
  field.wallet->puzzleTxt.push_back(ui::Label(scene, badge->gameObject(), "Puzzles", ui::Fill(), "0", 36, kWhite));
  ui::Label(scene, badge->gameObject(), "Caption", At(Vec2(0.5f, 0), Vec2(0, -28), Vec2(200, 50)), "Build", 38, kBuild);
  engine::Image* dot = ui::Picture(scene, button, "BuildDot", At(Vec2(1), Vec2(-22, -22), Vec2(44)), kWhite,
                                   DiscSprite(assets.art, "RedDot", kDot, 1));

  // Nothing here decides whether the button or the dot shows. BaseManager is given the pieces,
  // along with the number of areas that can be revealed.
  auto* base = scene.CreateObject("BaseManager")->AddComponent<BaseManager>();
  base->worldNumber = world.RevealableAreaCount();
  base->redDot = dot->gameObject();
  base->buildUIButton = button;
  // Merges pay no puzzle points here, so the counter the rewards fly to goes.
  base->puzzleObjexts.push_back(field.puzzleCounter->gameObject());
  base->puzzleUI.push_back(badge->gameObject());
}

}  // namespace game
