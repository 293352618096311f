/*
 * Checks how scenes are loaded, replaced and torn down, and what survives a load. Outside a frame,
 * LoadScene acts at once; inside one, or during another load, it is held until a frame ends, and a
 * later request replaces an earlier one. The async form completes on a later frame and reports
 * through an operation that can be polled. The fixture's buildOther fills the scene named Other,
 * so a test sets it before asking for that scene.
 */
#include <gtest/gtest.h>

#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Manager : Behaviour<Manager> {
  static inline Manager* Instance = nullptr;
  void Awake() override {
    // A component that loses the claim returns here, so its object stays in the scene and is not
    // marked to survive.
    if (!ClaimInstance(Instance, this)) return;
    Scenes().DontDestroyOnLoad(gameObject());
  }
  // Also runs for the component that lost the claim. Passing this keeps it from clearing the
  // pointer that belongs to the first one.
  void OnDestroy() override { ReleaseInstance(Instance, this); }
};

class SceneTest : public CoreTest {
 protected:
  std::string ActiveName() { return scene().name(); }
};

TEST_F(SceneTest, ScenesAreFoundByBuildIndexAndName) {
  EXPECT_TRUE(runtime.scenes().HasScene(1));
  EXPECT_FALSE(runtime.scenes().HasScene(7));
  EXPECT_EQ(runtime.scenes().BuildIndexOf("Other"), 1);
  EXPECT_EQ(runtime.scenes().BuildIndexOf("Nope"), -1);

  runtime.scenes().LoadScene(1);
  EXPECT_EQ(runtime.scenes().activeBuildIndex(), 1);
  runtime.scenes().LoadScene("Main");
  EXPECT_EQ(ActiveName(), "Main");

  LogCapture log;
  Scene* before = &scene();
  runtime.scenes().LoadScene(7);
  runtime.scenes().LoadScene("Nope");
  // An unknown scene still gives back an operation to ask, but one that does not complete.
  auto op = runtime.scenes().LoadSceneAsync("Nope");
  Frames(3);
  EXPECT_EQ(&scene(), before);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(log.Count("Scene with build index 7 is not registered"), 1);
  // Counts two because the direct and the async request by name each log the message.
  EXPECT_EQ(log.Count("Scene 'Nope' is not registered"), 2);
}

TEST_F(SceneTest, ALoadAskedForInsideAFrameHappensAtItsEnd) {
  Probe* old = MakeProbe("Old");
  std::string activeInLateUpdate;
  old->hooks["Update"] = [&](Probe&) {
    if (Time::frameCount() == 1) runtime.scenes().LoadScene("Other");
  };
  old->hooks["LateUpdate"] = [&](Probe&) { activeInLateUpdate = ActiveName(); };
  buildOther = [&](Scene& s) { s.CreateObject("New")->AddComponent<Probe>(journal); };
  Take();
  Frames(1);
  EXPECT_EQ(activeInLateUpdate, "Main");
  EXPECT_EQ(ActiveName(), "Other");
  // The old scene is torn down completely before anything in the new one wakes. Start is left for
  // the next frame, as the load happens at the end of this one.
  EXPECT_THAT(Take(), ElementsAre("Old.Start", "Old.OnDisable", "Old.OnDestroy", "New.Awake", "New.OnEnable"));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("New.Start"));
}

TEST_F(SceneTest, OnlyTheLastLoadAskedForInAFrameIsCarriedOut) {
  bool otherBuilt = false;
  buildOther = [&](Scene&) { otherBuilt = true; };
  Probe* p = MakeProbe("P");
  p->hooks["Update"] = [&](Probe&) {
    runtime.scenes().LoadScene("Other");
    // Main is already active, yet asking for it again is a real load, which is why P is gone
    // afterwards.
    runtime.scenes().LoadScene("Main");
  };
  Frames(1);
  EXPECT_FALSE(otherBuilt);
  EXPECT_EQ(ActiveName(), "Main");
  EXPECT_EQ(FindObject("P"), nullptr) << "the scene was loaded afresh";
}

TEST_F(SceneTest, AnAsyncLoadCompletesOnALaterFrame) {
  std::shared_ptr<AsyncOperation> op;
  Probe* p = MakeProbe("P");
  p->hooks["Update"] = [&](Probe&) {
    // Asks once only. A fresh request in each Update would replace the operation being watched.
    if (!op) op = runtime.scenes().LoadSceneAsync(1);
  };
  Frames(1);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(ActiveName(), "Main");
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1);
  EXPECT_EQ(ActiveName(), "Other");

  // Asked for between frames, the load is still not done at once. The next frame completes it.
  auto between = runtime.scenes().LoadSceneAsync("Main");
  EXPECT_FALSE(between->isDone);
  Frames(1);
  EXPECT_TRUE(between->isDone);
  EXPECT_EQ(ActiveName(), "Main");
}

TEST_F(SceneTest, LoadsReplacedInTheSameFrameStillCompleteTheirOperations) {
  bool otherBuilt = false;
  buildOther = [&](Scene&) { otherBuilt = true; };
  auto first = runtime.scenes().LoadSceneAsync("Other");
  auto second = runtime.scenes().LoadSceneAsync("Main");
  Frames(1);
  EXPECT_TRUE(first->isDone) << "a loader polling the first request must not wait forever";
  EXPECT_TRUE(second->isDone);
  EXPECT_FALSE(otherBuilt);
  EXPECT_EQ(ActiveName(), "Main");
}

TEST_F(SceneTest, ALoadAskedForWhileAnotherIsUnderWayFollowsIt) {
  // A loader whose Awake moves straight on, during a load outside any frame.
  buildOther = [&](Scene& s) {
    Probe* loader = s.CreateObject("Loader")->AddComponent<Probe>(journal);
    // The hook can be set after AddComponent because the objects wake only once the scene has been
    // built.
    loader->hooks["Awake"] = [&](Probe&) { runtime.scenes().LoadScene("Main"); };
    s.CreateObject("Later")->AddComponent<Probe>(journal);
  };
  runtime.scenes().LoadScene("Other");
  EXPECT_EQ(ActiveName(), "Other");
  // The load under way is finished first: Later still wakes although Loader has already asked for
  // another scene. That request waits for the end of the next frame.
  EXPECT_THAT(Take(), ElementsAre("Loader.Awake", "Loader.OnEnable", "Later.Awake", "Later.OnEnable"));
  Frames(1);
  EXPECT_EQ(ActiveName(), "Main");
}

TEST_F(SceneTest, ObjectsMarkedToSurviveOutliveEveryLoad) {
  Probe* keeper = MakeProbe("Keeper");
  Probe* child = MakeProbe("KeeperChild", keeper->gameObject());
  MakeProbe("Local");
  runtime.scenes().DontDestroyOnLoad(child->gameObject());  // the whole top-level tree goes
  // Objects that outlive loads belong to no scene, so a null scene marks them.
  EXPECT_EQ(keeper->gameObject()->scene(), nullptr);
  EXPECT_EQ(child->gameObject()->scene(), nullptr);
  Take();

  runtime.scenes().LoadScene("Other");
  runtime.scenes().LoadScene("Main");
  EXPECT_THAT(Take(), ElementsAre("Local.OnDisable", "Local.OnDestroy"));
  EXPECT_EQ(FindObject("KeeperChild"), child->gameObject());
  child->noteUpdates = true;
  Frames(1);
  // No frame had run before the loads, so both Start calls are still due and must not have been
  // lost on the way.
  EXPECT_THAT(Take(), ElementsAre("Keeper.Start", "KeeperChild.Start", "KeeperChild.Update", "KeeperChild.LateUpdate"));

  LogCapture log;
  auto piece = MakeTemplate("Piece");
  // The part of a template is refused with a message, and the template stays as it was.
  runtime.scenes().DontDestroyOnLoad(piece->CreateChild("Face"));
  EXPECT_TRUE(log.Contains("Face is a template, not a scene object; it cannot survive scene loads"));
  EXPECT_TRUE(piece->isTemplate());
}

TEST_F(SceneTest, ObjectsMarkedToSurviveWhileTheSceneIsBuiltStillWake) {
  buildOther = [&](Scene& s) {
    GameObject* early = s.CreateObject("Early");
    early->AddComponent<Probe>(journal);
    // The object leaves the scene before the scene's objects are woken, so waking cannot rely on
    // walking the finished scene alone.
    Scenes().DontDestroyOnLoad(early);
  };
  runtime.scenes().LoadScene("Other");
  EXPECT_THAT(Take(), ElementsAre("Early.Awake", "Early.OnEnable"));
}

TEST_F(SceneTest, UnloadingTearsDownTheLastTopLevelObjectFirst) {
  // Managers are built first, so they are still there while the rest goes.
  for (const char* name : {"Manager", "B", "C"}) MakeProbe(name);
  MakeProbe("C1", FindObject("C"));
  Take();
  runtime.scenes().LoadScene("Other");
  // Top-level objects go from last to first, but inside the tree of C the parent still comes
  // before its child.
  EXPECT_THAT(Take(), ElementsAre("C.OnDisable", "C1.OnDisable", "C.OnDestroy", "C1.OnDestroy", "B.OnDisable",
                                  "B.OnDestroy", "Manager.OnDisable", "Manager.OnDestroy"));
}

TEST_F(SceneTest, APendingDestroyDoesNotOutliveTheSceneOfItsObject) {
  Probe* p = MakeProbe("P");
  Destroy(p->gameObject());
  // Unloading destroys P while its request is still queued. The request has to go with it, or the
  // next frame would act on a freed object and OnDestroy could run twice.
  runtime.scenes().LoadScene("Other");
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("P.Awake", "P.OnEnable", "P.OnDisable", "P.OnDestroy"));
}

TEST_F(SceneTest, ASecondSingletonDestroysItsOwnObjectAndNeverStarts) {
  buildOther = [&](Scene& s) {
    GameObject* o = s.CreateObject("Manager");
    o->AddComponent<Manager>();
    o->AddComponent<Probe>(journal);
  };
  runtime.scenes().LoadScene("Other");
  Manager* first = Manager::Instance;
  ASSERT_NE(first, nullptr);
  Frames(1);
  runtime.scenes().LoadScene("Main");
  // Coming back to Other builds a second Manager while the first is still alive outside the
  // scenes.
  runtime.scenes().LoadScene("Other");
  Take();
  Frames(1);
  EXPECT_EQ(Manager::Instance, first);
  EXPECT_THAT(FindObjectsOfType<Manager>(), ElementsAre(first));
  // The absence of OnDisable shows that the probe beside the second Manager was never enabled.
  EXPECT_THAT(Take(), ElementsAre("Manager.OnDestroy")) << "no OnEnable, no Start for the copy on its way out";

  // The surviving object belongs to no scene, so a load would not remove it. Destroying it also
  // resets the static pointer.
  Destroy(first->gameObject());
  Frames(1);
  EXPECT_EQ(Manager::Instance, nullptr);
}

}  // namespace
}  // namespace engine
