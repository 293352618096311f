// The build world's smaller parts on their own: the coin flight and its sound, the sky's blend,
// the animation triggers of an object, idle animations out of step, and sparkles that gather.
#include <gmock/gmock.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/art/Backgrounds.h"
#include "game/world/AnimObjects.h"
#include "game/world/ChangeMaterialColors.h"
#include "game/world/CoinSpawner.h"
#include "game/world/ParticlesTowardsObject.h"
#include "game/world/RandomIdleOffset.h"
#include "game/world/UnlockableObjectScript.h"
#include "tests/engine/CoreFixture.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using ::testing::FloatNear;

// Each test builds just the objects its component needs in an otherwise plain scene. The
// components do their work over frames, so a test sets fields first, runs frames, then looks.
class WorldPartsTest : public engine::CoreTest {
 protected:
  WorldPartsTest() {
    runtime.SetPrefs(scratchPrefs.Open());
    // The game clock has a frame behind it, as in play.
    Frames(1);
  }
  ~WorldPartsTest() override {
    // Runs before the members below are destroyed, so spawners, which hold a raw pointer to the
    // coin template, go first.
    runtime.scenes().UnloadAll();
  }
  // Adding a half rounds to the nearest whole frame; plain truncation could lose a frame when the
  // division lands just below a whole number.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  // A spawner at `from` whose coins never start off their line.
  CoinSpawner* Spawner(Vec3 from) {
    // The fixture owns the template and the spawner only points at it. A second call replaces the
    // template and leaves an earlier spawner with a dangling pointer, so use one spawner per test.
    coin_ = engine::MakeTemplate("Coin");
    GameObject* o = Make("CoinSpawner");
    o->transform().SetPosition(from);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* spawner = o->AddComponent<CoinSpawner>();
    spawner->coinToSpawn = coin_.get();
    spawner->spawnRadius = 0;
    // 2205 samples at 22050 a second last 0.1 s. The tests expect sound for longer than that, so
    // their checks hold only while the clip is kept going.
    spawner->orangeSound = std::make_shared<engine::AudioClip>("spend", std::vector<float>(2205, 0.1f), 22050);
    return spawner;
  }
  GameObject* Target(Vec3 at) {
    GameObject* o = Make("Target");
    o->transform().SetPosition(at);
    return o;
  }
  // Counts by name, which relies on spawned coins keeping the template's name. The template itself
  // is not part of the scene and is not counted.
  int CoinsInScene() {
    int n = 0;
    scene().root().VisitTree(false, [&](const GameObject& o) {
      n += o.name == "Coin";
      return true;
    });
    return n;
  }
  GameObject* AnyCoin() { return scene().root().FindDescendant("Coin"); }

 private:
  std::unique_ptr<GameObject> coin_;
  ScratchPrefs scratchPrefs;
};

TEST_F(WorldPartsTest, ACoinFiveUnitsFromItsTargetFliesOneSecondAndPeaksTwoAboveTheLineHalfway) {
  CoinSpawner* spawner = Spawner({0, 1.5f, 0});
  // Whatever the object's height, coins fly to 1.5.
  spawner->StartSpawning(Target({5, -3, 0})->transform());
  // The first coin leaves within StartSpawning itself, so stopping at once, before a frame has
  // run, gives exactly one coin to follow.
  spawner->StopSpawning();
  ASSERT_EQ(CoinsInScene(), 1);
  Frames(30);
  Vec3 halfway = AnyCoin()->transform().position();
  EXPECT_THAT(halfway.x, FloatNear(2.5f, 0.01f));
  EXPECT_THAT(halfway.y, FloatNear(1.5f + 2, 0.01f));
  // 58 frames in all, about 0.97 s, so the coin is still in flight; the three frames after that
  // bring it to about 1.02 s.
  Frames(28);
  EXPECT_EQ(CoinsInScene(), 1);
  // It lands at one second (give or take the sum of the frame times) and is gone.
  Frames(3);
  EXPECT_EQ(CoinsInScene(), 0);
}

TEST_F(WorldPartsTest, ACoinWhoseTargetGoesAwayInFlightStopsWhereItIs) {
  CoinSpawner* spawner = Spawner({0, 1.5f, 0});
  GameObject* target = Target({5, 0, 0});
  spawner->StartSpawning(target->transform());
  spawner->StopSpawning();
  // A third of the one-second flight, so the coin is well off both ends when its target goes.
  Frames(20);
  engine::Destroy(target);
  Frames(1);
  Vec3 stopped = AnyCoin()->transform().position();
  // Together with the frames before, more than the whole flight would have taken: the coin neither
  // lands nor disappears.
  Frames(60);
  ASSERT_EQ(CoinsInScene(), 1);
  EXPECT_EQ(AnyCoin()->transform().position(), stopped);
}

// One coin leaves at the press and the others about a second apart, at roughly 0, 1 and 2 s. The
// extra second after the stop would show a fourth if spawning went on.
TEST_F(WorldPartsTest, TwoAndAHalfSecondsOfSpawningLaunchThreeCoins) {
  CoinSpawner* spawner = Spawner({0, 0, 0});
  // Far enough that none lands meanwhile.
  spawner->StartSpawning(Target({200, 0, 0})->transform());
  Seconds(2.5f);
  spawner->StopSpawning();
  Seconds(1);
  EXPECT_EQ(CoinsInScene(), 3);
}

// On one timeline: press at 0, sound from 0.3, release at 0.35 with a stop due at 0.85, press
// again at 0.65. At 1.0 the sound must still play. The second release, at 1.0, has its stop due at
// 1.5, so the checks at 1.45 and 1.55 fall on either side of it.
TEST_F(WorldPartsTest, TheSpendSoundStartsAfterThreeTenthsAndOutlastsAReleaseFollowedByAPressWithinHalfASecond) {
  CoinSpawner* spawner = Spawner({0, 0, 0});
  GameObject* target = Target({0, 3, 0});
  engine::AudioSource* sound = spawner->audioSource;
  spawner->StartSpawning(target->transform());
  Seconds(0.25f);
  EXPECT_FALSE(sound->isPlaying());
  Seconds(0.1f);
  EXPECT_TRUE(sound->isPlaying());
  spawner->StopSpawning();
  Seconds(0.3f);
  spawner->StartSpawning(target->transform());
  // The stop due 0.5 s after the release finds spawning on again.
  Seconds(0.35f);
  EXPECT_TRUE(sound->isPlaying());
  spawner->StopSpawning();
  Seconds(0.45f);
  EXPECT_TRUE(sound->isPlaying());
  Seconds(0.1f);
  EXPECT_FALSE(sound->isPlaying());
}

TEST_F(WorldPartsTest, WithSoundEffectsOffTheSpendSoundStaysSilent) {
  // Stored before the spawner exists, so the setting is in place whether it is read at creation or
  // when the sound is due.
  runtime.prefs().SetInt("SoundOn", 0);
  CoinSpawner* spawner = Spawner({0, 0, 0});
  spawner->StartSpawning(Target({0, 3, 0})->transform());
  Seconds(0.5f);
  EXPECT_FALSE(spawner->audioSource->isPlaying());
}

// Supplies the two objects a blend works on, the sky and the fade image, under the names BgColor
// and FadeBg. They must exist before an area's first frame, when the blend looks for the sky by
// name.
class SkyBlendTest : public WorldPartsTest {
 protected:
  SkyBlendTest() {
    sky_ = Make("BgColor")->AddComponent<engine::SpriteRenderer>();
    sky_->SetSharedMaterial(art::GradientMaterial(Color::White(), Color::Black()));
    fade_ = Make("FadeBg")->AddComponent<engine::Image>();
  }
  // The fields are filled in after the component is added but before a frame runs, which is early
  // enough: the blend takes them up at its start.
  ChangeMaterialColors* Area(Color top, Color bottom, float duration) {
    auto* blend = Make("Area")->AddComponent<ChangeMaterialColors>();
    blend->targetTopColor = top;
    blend->targetBottomColor = bottom;
    blend->duration = duration;
    return blend;
  }
  Color Top() { return sky_->material()->GetColor("_TopColor"); }
  // The property name has a single t. It is a lookup key, so it has to match the material's
  // spelling exactly.
  Color Bottom() { return sky_->material()->GetColor("_BotomColor"); }

  engine::SpriteRenderer* sky_;
  engine::Image* fade_;
};

TEST_F(SkyBlendTest, AfterItsDurationTheSkyHasTheAreasColoursAndTheFadeImageItsBottomOne) {
  // Leaves the component's own defaults in place: red above, blue below, over 0.3 s.
  auto* blend = Make("Area")->AddComponent<ChangeMaterialColors>();
  Frames(1);
  Seconds(0.15f);
  // Green goes from white's 1 to red's 0, so it is near 0.5 halfway. One frame is about 0.056 of
  // the blend, and the tolerance of 0.06 allows for being one frame off.
  EXPECT_THAT(Top().g, FloatNear(0.5f, 0.06f));
  Seconds(0.2f);
  EXPECT_EQ(Top(), blend->targetTopColor);
  EXPECT_EQ(Top(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(Bottom(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(fade_->color, (Color{0, 0, 1, 1}));
}

TEST_F(SkyBlendTest, AZeroDurationSetsTheColoursAtOnce) {
  // The half-transparent bottom colour shows that alpha is carried over too, to the sky and to the
  // fade image.
  Area(Color{0, 1, 0, 1}, Color{1, 1, 0, 0.5f}, 0);
  Frames(1);
  EXPECT_EQ(Top(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(Bottom(), (Color{1, 1, 0, 0.5f}));
  EXPECT_EQ(fade_->color, (Color{1, 1, 0, 0.5f}));
}

TEST_F(SkyBlendTest, ASecondAreaBlendsOnFromTheFirstAreasColours) {
  Area(Color{0, 1, 0, 1}, Color{0, 1, 0, 1}, 0);
  Frames(1);
  Area(Color{0, 0, 1, 1}, Color{0, 0, 1, 1}, 0.3f);
  Frames(1);
  Seconds(0.15f);
  EXPECT_THAT(Top().g, FloatNear(0.5f, 0.06f));
  EXPECT_THAT(Top().b, FloatNear(0.5f, 0.06f));
  // Tells the two possible starting points apart: a blend from the sky's original white would
  // still have red near 0.5 here, while one from the first area's green has none.
  EXPECT_EQ(Top().r, 0.0f);
}

// Walks through the three obstacles in the order the blend meets them: no object, an object
// without a renderer, and a renderer whose material lacks the colours. Each step adds just enough
// to get past the previous error.
TEST_F(WorldPartsTest, ABlendWithoutItsBackgroundSaysWhatIsMissingAndChangesNothing) {
  // The last error a new area's blend logs at its start.
  auto errorOfNewArea = [&] {
    // A new capture for each call, so an error from an earlier area cannot pass for this one's.
    engine::LogCapture log;
    Make("Area")->AddComponent<ChangeMaterialColors>();
    Frames(1);
    std::string last;
    for (const engine::LogLine& l : log.lines())
      if (l.level == engine::LogLevel::Error) last = l.text;
    return last;
  };
  EXPECT_EQ(errorOfNewArea(), "Object with name BgColor not found.");
  GameObject* bare = Make("BgColor");
  EXPECT_EQ(errorOfNewArea(), "No Renderer found on object BgColor");
  // Destroyed, and a frame run, so that the next lookup of BgColor cannot find this object in
  // place of the new one.
  engine::Destroy(bare);
  Frames(1);
  auto* plain = Make("BgColor")->AddComponent<engine::SpriteRenderer>();
  plain->SetSharedMaterial(std::make_shared<engine::Material>("Sprite"));
  EXPECT_EQ(errorOfNewArea(), "Material does not have the required TopColor and/or BottomColor properties.");
  // The failed blend must not have added the property to the material it rejected.
  EXPECT_FALSE(plain->material()->HasProperty("_TopColor"));
}

// A controller whose states are named after the triggers that lead to them.
std::shared_ptr<const engine::AnimatorController> Controller(std::vector<std::string> triggers) {
  auto c = std::make_shared<engine::AnimatorController>("Test");
  // The first state added is the one an animator starts in; tests that expect a trigger not to
  // arrive check for Idle. The states carry no clips, since only their names are read.
  c->AddState("Idle", nullptr);
  for (const std::string& t : triggers) {
    c->AddTrigger(t);
    c->AddState(t, nullptr);
    c->AddTransition("", t, t);
  }
  return c;
}

TEST_F(WorldPartsTest, MovingReachesOnlyTheControllersThatHaveItWhileTheOtherTriggersReachEveryPrimaryOne) {
  GameObject* root = Make("Bench");
  auto* left = Make("Left", root)->AddComponent<engine::Animator>();
  left->SetController(Controller({"Active", "Unlocking", "Moving"}));
  auto* right = Make("Right", root)->AddComponent<engine::Animator>();
  right->SetController(Controller({"Active", "Unlocking"}));
  auto* script = root->AddComponent<UnlockableObjectScript>();
  // The list is already filled when AddComponent returns, so the animators must be in place before
  // the script is added.
  ASSERT_EQ(script->animators.size(), 2u);
  // Puts both animators in a known state, so that afterwards the right one staying in Active
  // proves that Moving did not reach it.
  script->Active();
  Frames(1);
  EXPECT_EQ(left->currentStateName(), "Active");
  EXPECT_EQ(right->currentStateName(), "Active");
  engine::LogCapture log;
  script->Moving();
  Frames(1);
  EXPECT_EQ(left->currentStateName(), "Moving");
  EXPECT_EQ(right->currentStateName(), "Active");
  // Passed over without a word.
  EXPECT_TRUE(log.lines().empty());
}

// Active looks at the object and its direct children only, so it finds nothing here and logs one
// warning. Moving searches deeper and still reaches the bird.
TEST_F(WorldPartsTest, AControllerOnAGrandchildIsReachedOnlyByMovingAndTheOthersWarn) {
  GameObject* root = Make("Birdhouse");
  GameObject* child = Make("Pole", root);
  auto* deep = Make("Bird", child)->AddComponent<engine::Animator>();
  deep->SetController(Controller({"Active", "Moving"}));
  auto* script = root->AddComponent<UnlockableObjectScript>();
  engine::LogCapture log;
  script->Active();
  Frames(1);
  // Its controller does have an Active trigger, so staying in Idle means that the search never got
  // to it.
  EXPECT_EQ(deep->currentStateName(), "Idle");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "No Animator found on Birdhouse or its primary children.");
  script->Moving();
  Frames(1);
  EXPECT_EQ(deep->currentStateName(), "Moving");
}

TEST_F(WorldPartsTest, ADecorationGroupTakesTheSameTriggersFromSceneEvents) {
  GameObject* group = Make("Counter");
  auto* own = group->AddComponent<engine::Animator>();
  own->SetController(Controller({"Active", "ScaleUp", "Unlocking", "BackToIdle"}));
  auto* child = Make("Star", group)->AddComponent<engine::Animator>();
  child->SetController(Controller({"Active", "ScaleUp", "Unlocking", "BackToIdle"}));
  auto* decorations = group->AddComponent<AnimObjects>();
  // Pairs each method with the state it must lead to; OnUnlocked is the one whose trigger has a
  // different name, ScaleUp. Neighbouring entries differ, so every step has to change the state to
  // pass.
  const std::pair<void (AnimObjects::*)(), const char*> operations[] = {{&AnimObjects::OnUnlocked, "ScaleUp"},
                                                                        {&AnimObjects::Unlocking, "Unlocking"},
                                                                        {&AnimObjects::BackToIdle, "BackToIdle"},
                                                                        {&AnimObjects::Active, "Active"}};
  for (const auto& [operation, state] : operations) {
    (decorations->*operation)();
    // Triggers take effect when the animators next update, so a frame must pass before the state
    // is read.
    Frames(1);
    EXPECT_EQ(own->currentStateName(), state);
    EXPECT_EQ(child->currentStateName(), state);
  }
  engine::LogCapture log;
  // The warning comes from the call itself, so no frame is needed before reading the log.
  Make("Empty")->AddComponent<AnimObjects>()->Active();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "No Animator found on Empty or its primary children.");
}

TEST_F(WorldPartsTest, IdenticalDecorationsStartTheirIdleAtDifferentPointsOfTwoCycles) {
  engine::AnimationClip clip;
  clip.name = "Idle";
  clip.loop = true;
  auto controller = std::make_shared<engine::AnimatorController>("Decoration");
  // Added first, so the animators would begin in Rest; finding them in Idle shows that the offset
  // component started that state.
  controller->AddState("Rest", nullptr);
  controller->AddState("Idle", std::make_shared<engine::AnimationClip>(clip));
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 4; ++i) {
    GameObject* o = Make("Butterfly");
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(controller);
    o->AddComponent<RandomIdleOffset>();
    animators.push_back(animator);
  }
  // A frame of zero length starts the components without moving any animation on, so
  // normalizedTime still is the chosen starting point.
  runtime.RunFrame(0);
  std::set<float> starts;
  for (engine::Animator* a : animators) {
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_GE(a->normalizedTime(), 0.0f);
    EXPECT_LE(a->normalizedTime(), RandomIdleOffset::kLatestStart);
    starts.insert(a->normalizedTime());
  }
  // Four separate values are required: if the butterflies shared an offset, the set would hold
  // fewer entries than there are animators.
  EXPECT_EQ(starts.size(), animators.size());
}

TEST_F(WorldPartsTest, SparklesAreSteeredStraightAtTheirTarget) {
  GameObject* centre = Make("AreaCentre");
  centre->transform().SetPosition({0, 4, 0});
  GameObject* emitterObject = Make("Sparkles");
  auto* emitter = emitterObject->AddComponent<engine::ParticleSystem>();
  emitter->playOnAwake = false;
  // With no steady rate and no start on awake, the six particles emitted by hand are the only
  // ones, and a lifetime of 5 s keeps them all alive for the check.
  emitter->rateOverTime = 0;
  emitter->shapeRadius = 3;
  emitter->shapeAngle = 180;
  emitter->startLifetime = 5;
  // Sits on the same object as the emitter, whose particles it steers.
  auto* gather = emitterObject->AddComponent<ParticlesTowardsObject>();
  gather->target = &centre->transform();
  gather->speed = 5;
  emitter->Emit(6);
  // Gives the steering frames to act in before velocities are read. At speed 5 this is a very
  // short way, so the particles are still travelling towards the centre.
  Frames(2);
  std::vector<engine::Particle> particles;
  ASSERT_EQ(emitter->GetParticles(particles), 6);
  for (const engine::Particle& p : particles) {
    Vec3 toTarget = glm::normalize(Vec3(0, 4, 0) - p.position);
    EXPECT_THAT(glm::length(p.velocity), FloatNear(5, 1e-3f));
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.99
    // means within about 8 degrees of the straight line.
    EXPECT_GT(glm::dot(glm::normalize(p.velocity), toTarget), 0.99f);
  }
}

}  // namespace
}  // namespace game
