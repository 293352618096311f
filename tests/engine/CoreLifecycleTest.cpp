/*
 * Checks the order in which the runtime calls components: waking, starting, updating, disabling
 * and destroying, and what happens when objects change or appear in between. Probes write each
 * callback into one journal; a test runs frames or changes the scene, takes the journal and
 * compares it with the expected order. Taking it also empties it, so each comparison covers only
 * what came since the last one. The final tests put one runtime inside another and check that
 * teardown is complete and that neither affects the other's state.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Mixer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, CallbacksComeInOrderAcrossAFrame) {
  runtime.clock().fixedDeltaTime = kFrame;  // one fixed step a frame
  Probe* a = MakeProbe("A");
  Probe* child = MakeProbe("A1", a->gameObject());
  Probe* b = MakeProbe("B");
  for (Probe* p : {a, child, b}) p->noteUpdates = true;
  // In a scene that has finished loading, Awake and OnEnable run as soon as the component is
  // added; Start waits for the next frame.
  EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable"));

  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("A.Start", "A1.Start", "B.Start", "A.FixedUpdate", "A1.FixedUpdate",
                                  "B.FixedUpdate", "A.Update", "A1.Update", "B.Update", "A.LateUpdate",
                                  "A1.LateUpdate", "B.LateUpdate"));

  a->gameObject()->SetActive(false);
  // The callbacks come during SetActive itself, parent before child, without a frame in between.
  EXPECT_THAT(Take(), ElementsAre("A.OnDisable", "A1.OnDisable"));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("B.FixedUpdate", "B.Update", "B.LateUpdate"));

  Destroy(a->gameObject());
  Destroy(b->gameObject());
  // Destroy only queues the objects; their callbacks come at the end of the next frame.
  EXPECT_THAT(Take(), IsEmpty());
  // B is still alive during the coming frame and would fill the journal with its updates.
  b->noteUpdates = false;
  Frames(1);
  // A was disabled already; B leaves the hierarchy first, then both trees are destroyed.
  EXPECT_THAT(Take(), ElementsAre("A.OnDestroy", "A1.OnDestroy", "B.OnDisable", "B.OnDestroy"));
}

// The parameters are copied into the coroutine, but j is only a pointer, so the journal must live
// until the routine has finished.
Routine NoteAfter(Journal* j, WaitAwaiter wait, const char* what) {
  co_await wait;
  j->push_back(what);
}

TEST_F(LifecycleTest, AFrameRunsItsPhasesInOrder) {
  runtime.clock().fixedDeltaTime = kFrame;
  Probe* p = MakeProbe("P");
  // Gets Start out of the way, so that the measured frame holds only its regular phases.
  Frames(1);
  p->noteUpdates = true;
  p->StartRoutine(NoteAfter(&journal, NextFrame(), "sequence"));
  p->StartRoutine(NoteAfter(&journal, EndOfFrame(), "end of frame"));
  runtime.tweens().DelayedCall(0, [&] { journal.push_back("tween"); });
  runtime.SetDrawHook([&] { journal.push_back("draw"); });
  // Asked for before the frame begins, yet the object still goes through each phase and is
  // destroyed after the end-of-frame routines.
  Destroy(p->gameObject());
  Take();
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("P.FixedUpdate", "P.Update", "sequence", "tween", "P.LateUpdate", "draw",
                                  "end of frame", "P.OnDisable", "P.OnDestroy"));
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheLoadingSceneIsComplete) {
  // The point of waiting: an Awake may look up objects built after its own.
  bool sawLater = false;
  // Runs inside LoadScene, so capturing the test's locals by reference is fine as long as the load
  // happens in this test.
  buildOther = [&](Scene& s) {
    auto* first = s.CreateObject("First")->AddComponent<Probe>(journal);
    // Setting the hook after AddComponent is early enough only because Awake is held back while
    // the scene loads.
    first->hooks["Awake"] = [&](Probe&) { sawLater = FindObject("Later") && FindObject("Later")->GetComponent<Probe>(); };
    s.CreateObject("Child", first->gameObject())->AddComponent<Probe>(journal);
    s.CreateObject("Later")->AddComponent<Probe>(journal);
    // Checked while the scene is still being built: three probes exist and none has been called.
    EXPECT_THAT(journal, IsEmpty());
  };
  runtime.scenes().LoadScene("Other");
  EXPECT_TRUE(sawLater);
  EXPECT_THAT(Take(), ElementsAre("First.Awake", "First.OnEnable", "Child.Awake", "Child.OnEnable", "Later.Awake",
                                  "Later.OnEnable"));
}

TEST_F(LifecycleTest, ObjectsBuiltInactiveAwakeOnFirstActivation) {
  // The first half builds its objects the way a loading scene does, the second in a scene already
  // running; both must stay silent until activated.
  scene().BeginLoading();
  GameObject* hidden = Make("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Probe>(journal);
  // This object is active itself, but its inactive parent keeps it asleep, and activating the
  // parent wakes it too.
  GameObject* underHidden = Make("UnderHidden", hidden);
  underHidden->AddComponent<Probe>(journal);
  scene().FinishLoading();

  GameObject* later = Make("Later");
  later->SetActive(false);
  later->AddComponent<Probe>(journal);

  Frames(3);
  EXPECT_THAT(Take(), IsEmpty());
  hidden->SetActive(true);
  later->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("Hidden.Awake", "Hidden.OnEnable", "UnderHidden.Awake", "UnderHidden.OnEnable",
                                  "Later.Awake", "Later.OnEnable"));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("Hidden.Start", "UnderHidden.Start", "Later.Start"));
}

TEST_F(LifecycleTest, DestroyingAnObjectThatNeverWokeSkipsOnDestroy) {
  GameObject* hidden = Make("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Probe>(journal);
  // Awake never ran, so there is no OnDestroy to match it, though the object itself still goes.
  Destroy(hidden);
  Frames(1);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(FindObject("Hidden"), nullptr);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivationDoesNotWakeAgain) {
  Probe* parent = MakeProbe("P");
  Probe* child = MakeProbe("C", parent->gameObject());
  Probe* off = MakeProbe("Off", parent->gameObject());
  // Switched off by its own flag, unlike C, so switching the parent back on must leave it off.
  off->gameObject()->SetActive(false);
  // Lets each active probe have its Start now, so that a second one after reactivation would show
  // up below.
  Frames(1);
  Take();

  parent->gameObject()->SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("P.OnDisable", "C.OnDisable"));
  // Its own flag is untouched by the parent; only the state worked out through the hierarchy
  // changes.
  EXPECT_TRUE(child->gameObject()->activeSelf());
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  EXPECT_FALSE(child->isActiveAndEnabled());

  child->noteUpdates = true;
  Frames(2);
  EXPECT_THAT(Take(), IsEmpty());

  parent->gameObject()->SetActive(true);
  // No second Awake; the child that is off by itself stays off.
  EXPECT_THAT(Take(), ElementsAre("P.OnEnable", "C.OnEnable"));
  EXPECT_FALSE(off->gameObject()->activeInHierarchy());
  Frames(1);
  EXPECT_THAT(Take(), AllOf(Contains("C.Update"), Not(Contains("C.Start"))));
}

// The runtime keeps what each top-level tree gave its update lists until that tree changes; a
// change deep inside one tree reaches the updates in tree order, and the other trees keep theirs.
struct TreeChange {
  const char* name;
  // Changes the trees A (children A1, A2) and B (children B1, B2) after a frame has run; a probe
  // given to an object with addProbe notes its updates under its label.
  std::function<void(std::map<std::string, GameObject*>&, const std::function<void(GameObject*, std::string)>& addProbe)> change;
  std::vector<std::string> updates;  // those of the frame after the change is through
};

// GoogleTest prints a parameter through this function; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const TreeChange& change, std::ostream* out) { *out << change.name; }

class ChangedTree : public CoreTest, public ::testing::WithParamInterface<TreeChange> {};

TEST_P(ChangedTree, ReachesTheUpdatesInTreeOrder) {
  runtime.clock().fixedDeltaTime = 0;
  std::map<std::string, GameObject*> objects;
  // Only the children get probes at first. A and B themselves have none, which is why the
  // unchanged case lists just A1, A2, B1 and B2.
  auto addProbe = [&](GameObject* object, std::string label) {
    object->AddComponent<Probe>(journal, std::move(label))->noteUpdates = true;
  };
  for (const char* top : {"A", "B"}) {
    objects[top] = Make(top);
    for (const char* child : {"1", "2"}) {
      std::string name = std::string(top) + child;
      objects[name] = Make(name, objects[top]);
      addProbe(objects[name], name);
    }
  }
  // Update lists must have been built once before the change, or the test would only see a first
  // build.
  Frames(1);

  GetParam().change(objects, addProbe);
  Frames(1);  // a destroy asked for goes through at its end
  Take();
  // The frame that is measured; the Take before it discards callbacks caused by the change itself.
  Frames(1);
  // The dot in ".Update" matters: "A1.Update" is kept and cut to "A1", while "A1.LateUpdate" does
  // not match.
  Journal updates;
  for (const std::string& line : Take())
    if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - std::string_view(".Update").size()));
  EXPECT_EQ(updates, GetParam().updates);
}

// Expected lists follow the tree: a parent comes before its children, so a probe on B runs ahead
// of B1. A child moved to another parent goes last among its new siblings, which puts A1 after B2.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedTree,
    ::testing::Values(
        TreeChange{"Nothing", [](auto&, auto&) {}, {"A1", "A2", "B1", "B2"}},
        TreeChange{"ChildMadeDeepInside", [](auto& o, auto& addProbe) { addProbe(o["A1"]->CreateChild("A1x"), "A1x"); },
                   {"A1", "A1x", "A2", "B1", "B2"}},
        TreeChange{"ComponentAdded", [](auto& o, auto& addProbe) { addProbe(o["B"], "B"); },
                   {"A1", "A2", "B", "B1", "B2"}},
        TreeChange{"ChildMovedToTheOtherTree",
                   [](auto& o, auto&) { o["A1"]->transform().SetParent(&o["B"]->transform()); },
                   {"A2", "B1", "B2", "A1"}},
        TreeChange{"SiblingsReordered", [](auto& o, auto&) { o["B2"]->transform().SetAsFirstSibling(); },
                   {"A1", "A2", "B2", "B1"}},
        TreeChange{"ChildSwitchedOff", [](auto& o, auto&) { o["A2"]->SetActive(false); }, {"A1", "B1", "B2"}},
        TreeChange{"ChildSwitchedOffAndOnAgain",
                   [](auto& o, auto&) {
                     // Off and on again without a frame in between must leave A1 in its old place,
                     // neither missing nor listed twice.
                     o["A1"]->SetActive(false);
                     o["A1"]->SetActive(true);
                   },
                   {"A1", "A2", "B1", "B2"}},
        TreeChange{"ChildDestroyed", [](auto& o, auto&) { Destroy(o["B1"]); }, {"A1", "A2", "B2"}},
        TreeChange{"ComponentDestroyed", [](auto& o, auto&) { Destroy(o["A2"]->template GetComponent<Probe>()); },
                   {"A1", "B1", "B2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ADisabledComponentGetsNoStartOrUpdatesUntilEnabled) {
  runtime.clock().fixedDeltaTime = kFrame;
  Probe* p = MakeProbe("P");
  p->noteUpdates = true;
  p->SetEnabled(false);
  Frames(2);
  // AddComponent had already woken and enabled the probe, so switching it off adds OnDisable; two
  // frames then pass without a Start.
  EXPECT_THAT(Take(), ElementsAre("P.Awake", "P.OnEnable", "P.OnDisable"));
  p->SetEnabled(true);
  Frames(1);
  // The postponed Start comes in the first enabled frame, before the updates, and Awake is not
  // repeated.
  EXPECT_THAT(Take(), ElementsAre("P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"));
}

// An object created during any phase of a frame gets its Start before any of its updates.
class CreatedMidFrame : public CoreTest, public ::testing::WithParamInterface<const char*> {};

// Takes the function by value, so the coroutine holds its own copy while suspended; a reference to
// a temporary would dangle by the time it resumes.
Routine CreateAfterNextFrame(std::function<void()> create) {
  co_await NextFrame();
  create();
}

Routine CreateAtEndOfFrame(std::function<void()> create) {
  co_await EndOfFrame();
  create();
}

TEST_P(CreatedMidFrame, GetsStartBeforeItsFirstUpdate) {
  const std::string phase = GetParam();
  // With two steps, an object made in the first FixedUpdate meets a second one in the same frame,
  // where an update could come ahead of its Start.
  runtime.clock().fixedDeltaTime = kFrame / 2;  // two fixed steps a frame
  Probe* spawner = MakeProbe("Spawner");
  bool done = false;
  // The hook may run again in later steps and frames; the flag keeps it to one fresh object.
  auto create = [&] {
    if (done) return;
    done = true;
    Probe* fresh = MakeProbe("Fresh");
    fresh->noteUpdates = true;
  };
  if (phase == "Sequence") {
    spawner->StartRoutine(CreateAfterNextFrame(create));
  } else if (phase == "EndOfFrame") {
    spawner->StartRoutine(CreateAtEndOfFrame(create));
  } else {
    // The remaining phase names are those of Probe callbacks, so the parameter itself serves as
    // the hook's key.
    spawner->hooks[phase] = [&](Probe&) { create(); };
  }
  // An object made late in the first frame still needs a later frame for its Start.
  Frames(3);
  Journal fresh;
  for (auto& line : journal)
    if (line.starts_with("Fresh.")) fresh.push_back(line);
  // Stops the test here if entries are missing, since the lines below index into the list.
  ASSERT_GE(fresh.size(), 3u);
  EXPECT_EQ(fresh[0], "Fresh.Awake");
  EXPECT_EQ(fresh[1], "Fresh.OnEnable");
  EXPECT_EQ(fresh[2], "Fresh.Start");
}

INSTANTIATE_TEST_SUITE_P(Phases, CreatedMidFrame,
                         ::testing::Values("Start", "FixedUpdate", "Update", "Sequence", "LateUpdate", "EndOfFrame"));

TEST_F(LifecycleTest, RuntimeTearsEverythingDownAndRestoresThePreviousOne) {
  // Declared outside the block, because the inner runtime's probes still write to it while being
  // torn down.
  Journal inner;
  {
    Runtime second;
    EXPECT_EQ(&Runtime::Current(), &second);
    second.scenes().Register(0, "Main", [](Scene&) {});
    second.scenes().LoadScene(0);
    second.scenes().activeScene()->CreateObject("Scene")->AddComponent<Probe>(inner);
    GameObject* kept = second.scenes().activeScene()->CreateObject("Kept");
    kept->AddComponent<Probe>(inner);
    // Kept outlives scene changes, but not its runtime: it is torn down after the objects of the
    // active scene.
    second.scenes().DontDestroyOnLoad(kept);
    second.RunFrame(kFrame);
    // Drops the waking and starting entries, so that only the teardown is compared.
    inner.clear();
  }
  EXPECT_EQ(&Runtime::Current(), &runtime);
  EXPECT_THAT(inner, ElementsAre("Scene.OnDisable", "Scene.OnDestroy", "Kept.OnDisable", "Kept.OnDestroy"));
}

// What a run is shown on, heard on and written to is its own: a run inside another starts from
// the defaults and leaves nothing behind, and a trace it leaves open is closed with it.
TEST_F(LifecycleTest, ARunKeepsItsScreenCamerasSettingsMixerTraceAndLogListenersToItself) {
  // Differs from both the default size and the size set inside, so a leak in either direction
  // would show.
  Screen::SetSize(640, 480);
  Make("Outer Camera")->AddComponent<Camera>();
  Mixer* outerMixer = &Audio::mixer();
  const std::filesystem::path tracePath =
      std::filesystem::temp_directory_path() / ("mergedrop-inner-run-" + std::to_string(getpid()) + ".jsonl");
  int heardInside = 0;
  {
    Runtime inner;
    inner.scenes().Register(0, "Main", [](Scene&) {});
    inner.scenes().LoadScene(0);
    // The inner run sees the default width, not the 640 set outside.
    EXPECT_EQ(Screen::width(), ScreenState::kDefaultWidth);
    EXPECT_EQ(Screen::safeArea().height, ScreenState::kDefaultHeight);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_NE(&Audio::mixer(), outerMixer);

    Screen::SetSize(320, 200);
    RenderSettings::SetAntiAliasing(4);
    inner.scenes().activeScene()->CreateObject("Inner Camera")->AddComponent<Camera>();
    Audio::UseRecordingMixer();
    inner.logListeners().Add([&](LogLevel, std::string_view) { ++heardInside; });
    ASSERT_TRUE(Trace::Open(tracePath.string()));
    Log::Info("inside");
  }
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::safeArea().width, 640);
  EXPECT_EQ(RenderSettings::antiAliasing(), 0);
  // The inner camera went with its runtime, so only the outer one is listed and it is the main
  // camera again.
  ASSERT_EQ(Camera::allCameras().size(), 1u);
  EXPECT_EQ(Camera::main()->gameObject()->name, "Outer Camera");
  EXPECT_EQ(&Audio::mixer(), outerMixer);
  EXPECT_FALSE(Trace::IsOpen());
  // The inner run's listener must no longer hear this, so the count stays at the 1 from "inside".
  Log::Info("outside");
  EXPECT_EQ(heardInside, 1);

  std::ifstream trace(tracePath);
  std::vector<std::string> lines;
  for (std::string line; std::getline(trace, line);) lines.push_back(line);
  // Frame and time are 0 because the inner runtime never ran a frame. The message logged outside
  // is absent, as the trace had closed by then.
  EXPECT_THAT(lines, ElementsAre(R"({"frame": 0, "time": 0, "kind": "log", "level": "info", "text": "inside"})"));
  std::filesystem::remove(tracePath);
}

}  // namespace
}  // namespace engine
