/*
 * Exercises the life of game objects: copying, destroying, finding and reparenting. The tests
 * build small trees through the fixture, and probes placed in them write each callback into a
 * shared journal. Take hands back what was written since its last call, so a test calls it to drop
 * the setup noise before the step it checks. Destruction is only queued when asked for, so a test
 * has to run a frame with Frames before it can see the result, while copying and activity changes
 * show at once.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Every kind of reference a component may hold.
struct Holder : Behaviour<Holder> {
  int value = 0;
  GameObject* face = nullptr;
  Transform* faceTransform = nullptr;
  Probe* faceProbe = nullptr;
  // Points outside the copied tree, so a copy is expected to keep the same pointer, whereas
  // references into the tree must move to the copy's own parts.
  GameObject* sceneObject = nullptr;
  std::vector<GameObject*> list;
  Ref<Probe> checkedFaceProbe;
  std::vector<Ref<GameObject>> checkedList;

  // Lets Instantiate redirect the references of a fresh copy. Each field goes to the map by name,
  // so a new reference field has to be added here as well. The plain value is not passed, since it
  // is copied as it stands.
  void VisitReferences(ReferenceMap& map) override {
    map(face);
    map(faceTransform);
    map(faceProbe);
    map(sceneObject);
    map(list);
    map(checkedFaceProbe);
    map(checkedList);
  }
};

// Counts the raises of an event. It subscribes in Awake and not in the constructor, so a copy,
// which wakes by itself, makes a subscription whose lambda holds the copy's own this. Both
// pointers are copied along, so original and copy add to the same counter.
struct Listener : Behaviour<Listener> {
  Listener(Event<int>& e, int& c) : event(&e), calls(&c) {}
  Event<int>* event;
  int* calls;
  // Ties the handler to the component: once the component is destroyed, a raise no longer reaches
  // it.
  Subscription subscription;
  void Awake() override {
    subscription = event->Subscribe([this](int) { ++*calls; });
  }
};

// Shape is named as the second argument of Circle's base, so a Circle is found by lookups for
// either type.
struct Shape : Behaviour<Shape> {};
struct Circle final : Behaviour<Circle, Shape> {};  // final: looked up by its number alone

using ObjectsTest = CoreTest;

TEST_F(ObjectsTest, InstantiateCopiesTheTreeAndPointsReferencesIntoTheCopy) {
  GameObject* sceneThing = Make("SceneThing");
  auto piece = MakeTemplate("Piece");
  piece->layer = 3;
  piece->tag = "Fruit";
  piece->transform().SetLocalScale(Vec3(2));
  GameObject* face = piece->CreateChild("Face");
  face->transform().SetLocalPosition({0, 1, 0});
  auto* faceProbe = face->AddComponent<Probe>(journal);
  auto* holder = piece->AddComponent<Holder>();
  holder->value = 7;
  holder->face = face;
  holder->faceTransform = &face->transform();
  holder->faceProbe = faceProbe;
  holder->sceneObject = sceneThing;
  // One entry of each sort, a child, an outside object and the root itself, so the copied list
  // must become the copy's face, the same outside object, and the copy.
  holder->list = {face, sceneThing, piece.get()};
  holder->checkedFaceProbe = faceProbe;
  holder->checkedList = {face, sceneThing};
  EXPECT_THAT(journal, IsEmpty()) << "a template never wakes";

  GameObject* copy = Instantiate(*piece, Vec3(5, 0, 0), kIdentityRotation);
  ASSERT_NE(copy, nullptr);
  GameObject* copyFace = copy->FindDescendant("Face");
  ASSERT_NE(copyFace, nullptr);
  EXPECT_NE(copyFace, face);
  const auto* copied = copy->GetComponent<Holder>();
  EXPECT_EQ(copied->value, 7);
  EXPECT_EQ(copied->face, copyFace);
  EXPECT_EQ(copied->faceTransform, &copyFace->transform());
  EXPECT_EQ(copied->faceProbe, copyFace->GetComponent<Probe>());
  EXPECT_EQ(copied->sceneObject, sceneThing);
  EXPECT_THAT(copied->list, ElementsAre(copyFace, sceneThing, copy));
  EXPECT_EQ(copied->checkedFaceProbe.Get(), copyFace->GetComponent<Probe>());
  ASSERT_EQ(copied->checkedList.size(), 2u);
  EXPECT_EQ(copied->checkedList[0].Get(), copyFace);
  EXPECT_EQ(copied->checkedList[1].Get(), sceneThing);
  EXPECT_EQ(holder->face, face) << "the template keeps its own references";

  EXPECT_EQ(copy->name, "Piece");
  EXPECT_EQ(copy->layer, 3);
  EXPECT_EQ(copy->tag, "Fruit");
  EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 0));
  // The root's scale of 2 applies to the child's offset: (5, 0, 0) + 2 * (0, 1, 0) = (5, 2, 0).
  EXPECT_EQ(copyFace->transform().position(), Vec3(5, 2, 0));
  EXPECT_EQ(copy->scene(), &scene());
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->templateSource(), piece.get());
  // Face carries the only probe in the tree, so its two callbacks are the whole journal, and they
  // have already run when Instantiate returns.
  EXPECT_THAT(Take(), ElementsAre("Face.Awake", "Face.OnEnable"));
  EXPECT_EQ(FindObject("Piece"), copy);
}

TEST_F(ObjectsTest, ACopyOfACopyWakesAgainKeepsTheTemplateAndSubscribesOnlyItself) {
  Event<int> ping;
  int calls = 0;
  auto piece = MakeTemplate("Piece");
  piece->AddComponent<Listener>(ping, calls);
  piece->AddComponent<Probe>(journal);

  GameObject* first = Instantiate(*piece);
  // Lets the first copy go through its Start, so that what Take returns after the next Instantiate
  // comes from the second copy alone.
  Frames(1);
  Take();
  GameObject* second = Instantiate(*first);
  // The source is already awake here. Its awake state must not carry over, or the copy would skip
  // its own Awake and never subscribe.
  EXPECT_THAT(Take(), ElementsAre("Piece.Awake", "Piece.OnEnable"));
  // The copy inherits the template of its source instead of naming the source itself.
  EXPECT_EQ(second->templateSource(), piece.get());
  ping.Raise(1);
  // One raise reaches both listeners once, 0 + 2 = 2. A subscription copied along with the
  // component would push the count higher.
  EXPECT_EQ(calls, 2);

  Destroy(second);
  Frames(1);
  ping.Raise(1);
  // Only the first listener is left, so the count goes from 2 to 3.
  EXPECT_EQ(calls, 3);

  GameObject* loose = Make("Loose");
  EXPECT_EQ(Instantiate(*loose)->templateSource(), nullptr) << "only templates give pools an identity";
}

TEST_F(ObjectsTest, InstantiateUnderAParentPlacesTheCopyInWorldSpace) {
  GameObject* board = Make("Board");
  board->transform().SetLocalPosition({10, 0, 0});
  board->transform().SetLocalScale(Vec3(2));
  auto piece = MakeTemplate("Piece");
  GameObject* copy = Instantiate(*piece, Vec3(12, 4, 0), EulerDegrees(0, 0, 90), board);
  EXPECT_EQ(copy->parent(), board);
  // The position given is in world space and is converted for the parent: ((12, 4, 0) - (10, 0,
  // 0)) / 2 = (1, 2, 0).
  EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 0));
  EXPECT_NEAR(copy->transform().eulerAngles().z, 90, 1e-3);
  // Without a position the copy keeps the template's local place, here zero, which puts it at the
  // board's own origin.
  EXPECT_EQ(Instantiate(*piece, board)->transform().localPosition(), Vec3(0));
}

TEST_F(ObjectsTest, PartsOfATemplateThatAreOffStayAsleepInTheCopy) {
  auto piece = MakeTemplate("Piece");
  GameObject* glow = piece->CreateChild("Glow");
  glow->SetActive(false);
  glow->AddComponent<Probe>(journal);
  GameObject* copy = Instantiate(*piece);
  GameObject* copyGlow = copy->FindDescendant("Glow");
  EXPECT_FALSE(copyGlow->activeSelf());
  EXPECT_THAT(journal, IsEmpty());
  // The first activation brings the Awake that was held back, followed by OnEnable.
  copyGlow->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("Glow.Awake", "Glow.OnEnable"));
}

TEST_F(ObjectsTest, DestroyWaitsForTheEndOfTheFrameAndRunsOnDestroyOnce) {
  Probe* doomed = MakeProbe("Doomed");
  Probe* killer = MakeProbe("Killer");
  bool usableLater = false;
  // Asks three times, twice for the object and once for its component, which must still lead to a
  // single OnDisable and OnDestroy.
  killer->hooks["Update"] = [&](Probe&) {
    Destroy(doomed->gameObject());
    Destroy(doomed->gameObject());
    Destroy(doomed);
  };
  // Runs after Update in the same frame, when the request is already made but not yet carried out.
  killer->hooks["LateUpdate"] = [&](Probe&) {
    usableLater = FindObject("Doomed") == doomed->gameObject() && doomed->gameObject()->destroyRequested();
  };
  Take();
  Frames(1);
  EXPECT_TRUE(usableLater);
  EXPECT_THAT(Take(), ElementsAre("Doomed.Start", "Killer.Start", "Doomed.OnDisable", "Doomed.OnDestroy"));
  EXPECT_EQ(FindObject("Doomed"), nullptr);
  // The hooks use doomed, which is freed by now, so they must be gone before another frame runs.
  killer->hooks.clear();
  Frames(1);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ObjectsTest, DestroyOutsideAFrameHappensAtTheEndOfTheNextOne) {
  Probe* p = MakeProbe("P");
  Destroy(p->gameObject());
  EXPECT_NE(FindObject("P"), nullptr);
  Frames(1);
  EXPECT_EQ(FindObject("P"), nullptr);
}

TEST_F(ObjectsTest, DestroyingAParentAndItsChildInOneFrameIsSafeInEitherOrder) {
  for (bool childFirst : {true, false}) {
    SCOPED_TRACE(childFirst ? "child first" : "parent first");
    Probe* parent = MakeProbe("Parent");
    Probe* child = MakeProbe("Child", parent->gameObject());
    Probe* grandchild = MakeProbe("Grandchild", child->gameObject());
    // Gets the Start calls out of the way, so the journal below holds teardown alone.
    Frames(1);
    Take();
    if (childFirst) {
      Destroy(grandchild->gameObject());
      Destroy(child->gameObject());
      Destroy(parent->gameObject());
    } else {
      Destroy(parent->gameObject());
      Destroy(child->gameObject());
      Destroy(grandchild->gameObject());
    }
    Frames(1);
    // Both passes expect the same list. Although the child-first pass asks for the grandchild
    // first, the whole tree goes from the top down, with every OnDisable ahead of the first
    // OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("Parent.OnDisable", "Child.OnDisable", "Grandchild.OnDisable", "Parent.OnDestroy",
                                    "Child.OnDestroy", "Grandchild.OnDestroy"));
    EXPECT_EQ(FindObject("Parent"), nullptr);
  }
}

TEST_F(ObjectsTest, DestroyRequestedDuringOnDestroyIsCarriedOutInTheSameFrame) {
  Probe* first = MakeProbe("First");
  Probe* second = MakeProbe("Second");
  // This request arrives while the end-of-frame destruction is already running, so that work has
  // to pick up entries added along the way.
  first->hooks["OnDestroy"] = [&](Probe&) { Destroy(second->gameObject()); };
  Destroy(first->gameObject());
  Frames(1);
  EXPECT_EQ(FindObject("Second"), nullptr);
  EXPECT_THAT(journal, Contains("Second.OnDestroy"));
}

TEST_F(ObjectsTest, DestroyingAComponentRemovesOnlyItAtTheEndOfTheFrame) {
  GameObject* o = Make("O");
  auto* shape = o->AddComponent<Shape>();
  Probe* p = o->AddComponent<Probe>(journal);
  Destroy(p);
  EXPECT_EQ(o->GetComponent<Probe>(), p);
  Take();
  Frames(1);
  // The component still gets its Start in its last frame, because removal comes only at the end of
  // it.
  EXPECT_THAT(Take(), ElementsAre("O.Start", "O.OnDisable", "O.OnDestroy"));
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(o->GetComponent<Shape>(), shape);
  EXPECT_EQ(FindObject("O"), o);
}

TEST_F(ObjectsTest, DestructionRunsInTheOrderItWasAskedFor) {
  // Not in memory order: a run with a seed must repeat exactly, OnDestroy side effects included.
  std::vector<Probe*> probes;
  for (const char* name : {"A", "B", "C", "D"}) probes.push_back(MakeProbe(name));
  Take();
  // Indices 2, 0, 3, 1 stand for C, A, D, B, which is the order of the pairs expected below.
  for (int i : {2, 0, 3, 1}) Destroy(probes[static_cast<size_t>(i)]);
  // A repeated request for C neither moves it back in the queue nor runs its callbacks twice.
  Destroy(probes[2]);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("A.Start", "B.Start", "C.Start", "D.Start", "C.OnDisable", "C.OnDestroy",
                                  "A.OnDisable", "A.OnDestroy", "D.OnDisable", "D.OnDestroy", "B.OnDisable",
                                  "B.OnDestroy"));
}

// The tree is A with A1 (holding the deep X) and then the shallow X, Hidden with Y, and Kept with
// its own X outside the scene. Depth-first order therefore meets the deep X before the shallow
// one, although the latter is nearer the top.
TEST_F(ObjectsTest, FindByNameIsDepthFirstInChildOrder) {
  GameObject* a = Make("A");
  GameObject* a1 = Make("A1", a);
  GameObject* deep = Make("X", a1);
  GameObject* shallow = Make("X", a);
  GameObject* hidden = Make("Hidden");
  Make("Y", hidden);
  // Y itself stays switched on and is inactive only through its parent, which is enough for the
  // scene-wide search to pass over it.
  hidden->SetActive(false);
  GameObject* kept = Make("Kept");
  runtime.scenes().DontDestroyOnLoad(kept);
  GameObject* keptX = Make("X", kept);

  EXPECT_EQ(FindObject("X"), deep);
  EXPECT_EQ(a->FindDescendant("X"), deep);
  EXPECT_EQ(a1->FindDescendant("X"), deep);
  EXPECT_EQ(a->FindDescendant("A"), nullptr) << "the object itself is not its descendant";
  EXPECT_EQ(FindObject("Y"), nullptr) << "scene-wide search skips inactive objects";
  EXPECT_NE(hidden->FindDescendant("Y"), nullptr) << "a search below one object does not";
  EXPECT_EQ(FindObject("Kept"), kept);
  EXPECT_EQ(a->transform().Find("X"), &shallow->transform()) << "Transform::Find looks at direct children";

  // With A1 off the deep X drops out of the search, and the next X in order is the shallow one.
  a1->SetActive(false);
  EXPECT_EQ(FindObject("X"), shallow);
  a->SetActive(false);
  EXPECT_EQ(FindObject("X"), keptX) << "persistent objects come after the scene";
  EXPECT_EQ(FindObject("Main"), nullptr) << "the scene's hidden root is not an object";
}

// Root holds a Shape and has three children: C1 with a Circle, above Bare and G with its Circle;
// Off with a Circle, inactive; and C3 with both types. Kept lies outside the scene with a Circle
// of its own. The expected lists follow this order.
TEST_F(ObjectsTest, ComponentLookupsWalkTheTreeInOrder) {
  GameObject* root = Make("Root");
  auto* rootShape = root->AddComponent<Shape>();
  GameObject* c1 = Make("C1", root);
  auto* c1Circle = c1->AddComponent<Circle>();
  GameObject* bare = Make("Bare", c1);
  GameObject* grand = Make("G", c1);
  auto* gCircle = grand->AddComponent<Circle>();
  GameObject* off = Make("Off", root);
  auto* offCircle = off->AddComponent<Circle>();
  off->SetActive(false);
  GameObject* c3 = Make("C3", root);
  auto* c3Shape = c3->AddComponent<Shape>();
  auto* c3Circle = c3->AddComponent<Circle>();
  GameObject* kept = Make("Kept");
  auto* keptCircle = kept->AddComponent<Circle>();
  runtime.scenes().DontDestroyOnLoad(kept);

  EXPECT_EQ(root->GetComponent<Circle>(), nullptr);
  EXPECT_EQ(c1->GetComponent<Shape>(), c1Circle) << "a derived component answers for its base";
  // Components on one object come back in the order they were added.
  EXPECT_THAT(c3->GetComponents<Shape>(), ElementsAre(c3Shape, c3Circle));
  EXPECT_EQ(root->GetComponentInChildren<Shape>(), rootShape) << "the object itself comes first";
  EXPECT_EQ(root->GetComponentInChildren<Circle>(), c1Circle);
  // The activity check covers the starting object too, so an inactive one yields nothing unless
  // inactive objects are asked for.
  EXPECT_EQ(off->GetComponentInChildren<Circle>(), nullptr);
  EXPECT_EQ(off->GetComponentInChildren<Circle>(true), offCircle);
  EXPECT_THAT(root->GetComponentsInChildren<Circle>(), ElementsAre(c1Circle, gCircle, c3Circle));
  // Including inactive objects puts offCircle at its place in the tree, between G and C3, and not
  // at the end.
  EXPECT_THAT(root->GetComponentsInChildren<Circle>(true), ElementsAre(c1Circle, gCircle, offCircle, c3Circle));
  EXPECT_EQ(bare->GetComponentInParent<Circle>(), c1Circle);
  EXPECT_EQ(bare->GetComponentInParent<Shape>(), c1Circle);
  EXPECT_EQ(gCircle->GetComponent<Shape>(), gCircle);

  EXPECT_THAT(FindObjectsOfType<Circle>(), ElementsAre(c1Circle, gCircle, c3Circle, keptCircle));
  EXPECT_EQ(FindObjectOfType<Circle>(), c1Circle);
  root->SetActive(false);
  // Switching Root off hides everything below it, which leaves the persistent Circle to answer for
  // its base Shape.
  EXPECT_THAT(FindObjectsOfType<Shape>(), ElementsAre(keptCircle));
}

TEST_F(ObjectsTest, ReparentingKeepsTheWorldPlaceAndFollowsTheNewParentsActivity) {
  GameObject* a = Make("A");
  a->transform().SetLocalPosition({1, 2, 0});
  GameObject* b = Make("B");
  b->transform().SetLocalPosition({-3, 0, 0});
  b->transform().SetLocalRotation(EulerDegrees(0, 0, 90));
  Probe* moved = MakeProbe("Moved", a);
  moved->transform()->SetLocalPosition({1, 0, 0});
  b->SetActive(false);
  Take();

  moved->transform()->SetParent(&b->transform());
  EXPECT_EQ(moved->gameObject()->parent(), b);
  // The world place before the move was (1, 2, 0) + (1, 0, 0) = (2, 2, 0). The new parent is
  // shifted and turned, so the result passes through a rotation and is compared with a tolerance.
  EXPECT_NEAR(glm::distance(moved->transform()->position(), Vec3(2, 2, 0)), 0, 1e-5);
  EXPECT_THAT(Take(), ElementsAre("Moved.OnDisable"));

  moved->transform()->SetParent(nullptr, false);
  EXPECT_EQ(moved->gameObject()->parent(), nullptr);
  // A and B hold places 0 and 1 at the top level, so an object returning there is put last, at 2.
  EXPECT_EQ(moved->transform()->GetSiblingIndex(), 2);
  EXPECT_THAT(Take(), ElementsAre("Moved.OnEnable"));
  moved->transform()->SetAsFirstSibling();
  EXPECT_EQ(scene().root().child(0), moved->gameObject());

  LogCapture log;
  a->transform().SetParent(&a->transform());
  // This move is legal and makes the next one a cycle: A would end up under its own child.
  moved->transform()->SetParent(&a->transform());
  a->transform().SetParent(moved->transform());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(log.Count("cannot parent A under its own descendant Moved"), 1);
  // An object counts as its own descendant here, so parenting A to itself gives the same message
  // with A named twice.
  EXPECT_EQ(log.Count("cannot parent A under its own descendant A"), 1);
}

}  // namespace
}  // namespace engine
