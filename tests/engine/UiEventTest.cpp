/*
 * Checks which object a touch reaches, in what order canvases draw, and how presses, drags and
 * wheel turns become clicks, toggles and scrolling. A scene is built and one frame lays it out;
 * then come pointer calls or direct raycasts, while listeners append to lists that are compared
 * with the expected history. A press stays bound to the object it began on, which the button,
 * capture and scroll cases all rely on.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/UiFixture.h"

namespace engine {
namespace {

using UiEventTest = UiTest;

// Screen point of a canvas point on a 1080 x 1920 overlay canvas at scale 1.
Vec2 At(float x, float y) { return {540 + x, 960 + y}; }

std::string HitName(Vec2 screen) {
  // The raycast answers from the present state of the scene, so a test can change a setting and
  // ask again without running a frame.
  RaycastResult hit = EventSystem::Raycast(screen);
  return hit ? hit.gameObject->name : "nothing";
}

TEST_F(UiEventTest, TheTopMostTouchTargetIsHit) {
  Canvas* upper = MakeCanvas("Upper");
  upper->sortingOrder = 1;
  MakeImage("OnUpper", upper->gameObject(), {0, 300}, {100, 100});
  Canvas* lower = MakeCanvas("Lower");  // later in the scene, lower in order
  MakeImage("OnLower", lower->gameObject(), {0, 300}, {100, 100});
  MakeImage("Back", lower->gameObject(), {0, 0}, {400, 400});
  Image* front = MakeImage("Front", lower->gameObject(), {0, 0}, {100, 100});
  RectTransform* mask = MakeRect("Mask", lower->gameObject(), {-300, 0}, {100, 100});
  mask->gameObject()->AddComponent<RectMask2D>();
  MakeImage("Clipped", mask->gameObject(), {0, 80}, {100, 100});
  Frames();

  EXPECT_EQ(HitName(At(0, 300)), "OnUpper");
  upper->sortingOrder = -1;
  EXPECT_EQ(HitName(At(0, 300)), "OnLower");

  EXPECT_EQ(HitName(At(0, 0)), "Front");  // the later sibling
  // Front reaches 50 from the centre and Back 200, so 150 finds only Back and 300 finds neither.
  EXPECT_EQ(HitName(At(150, 0)), "Back");
  EXPECT_EQ(HitName(At(300, 0)), "nothing");
  // The mask covers y -50..50 and the image y 30..130: 40 lies in both, 70 in the image alone.
  EXPECT_EQ(HitName(At(-300, 40)), "Clipped");
  EXPECT_EQ(HitName(At(-300, 70)), "nothing");  // on the image, outside its mask

  front->raycastTarget = false;
  EXPECT_EQ(HitName(At(0, 0)), "Back");
  front->raycastTarget = true;

  CanvasGroup* group = front->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(HitName(At(0, 0)), "Back");
  group->blocksRaycasts = true;
  group->alpha = 0;  // hidden
  EXPECT_EQ(HitName(At(0, 0)), "Back");
  group->alpha = 0.01f;
  EXPECT_EQ(HitName(At(0, 0)), "Front");
  group->interactable = false;  // still blocks touches, it just does not react
  EXPECT_EQ(HitName(At(0, 0)), "Front");
  // With the group off, it is the inactive object that has to take Front out of the hit test.
  group->SetEnabled(false);
  front->gameObject()->SetActive(false);
  EXPECT_EQ(HitName(At(0, 0)), "Back");

  // A group on the canvas itself hides the whole canvas.
  lower->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
  EXPECT_EQ(HitName(At(0, 0)), "nothing");
  // OnUpper sorts below OnLower by now, yet it is hit: the hidden canvas lets the touch through.
  EXPECT_EQ(HitName(At(0, 300)), "OnUpper");
}

TEST_F(UiEventTest, CanvasesDrawBySortingOrderThenInSceneOrder) {
  auto names = [] {
    std::string out;
    for (Canvas* c : Canvas::CanvasesInDrawOrder()) out += (out.empty() ? "" : " ") + c->gameObject()->name;
    return out;
  };
  GameObject* holder = Make("Holder");
  Canvas* late = MakeCanvas("Late");
  Canvas* early = MakeCanvas("Early");
  early->transform()->SetAsFirstSibling();
  Canvas* inside = MakeCanvas("Inside");
  inside->transform()->SetParent(&holder->transform());
  Canvas* kept = MakeCanvas("Kept");
  runtime.scenes().DontDestroyOnLoad(kept->gameObject());
  Canvas* nested = MakeCanvas("Nested");
  // As a child of another canvas it gets no entry of its own; it appears in the list once it is a
  // root again.
  nested->transform()->SetParent(late->transform());
  Canvas* off = MakeCanvas("Off");
  off->SetEnabled(false);
  MakeCanvas("Hidden")->gameObject()->SetActive(false);
  Frames();
  // Early was moved ahead of Holder, whose child Inside in turn comes before Late. Kept has left
  // the loaded scene and follows it. Nested, disabled and inactive canvases are left out.
  EXPECT_EQ(names(), "Early Inside Late Kept");

  late->sortingOrder = -1;
  kept->sortingOrder = 2;
  off->SetEnabled(true);
  early->transform()->SetAsLastSibling();
  // No frame has run since the changes, so the list has to reflect them at once. Late at -1 comes
  // first and Kept at 2 last; the three between share the default order and stay in scene order.
  EXPECT_EQ(names(), "Late Inside Off Early Kept");
  nested->transform()->SetParent(nullptr);
  holder->SetActive(false);
  // Nested is now a root behind Early, and Inside has gone with its inactive parent.
  EXPECT_EQ(names(), "Late Off Early Nested Kept");
}

TEST_F(UiEventTest, AClickNeedsPressAndReleaseOnTheSameButton) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* a = MakeImage("A", canvas->gameObject(), {-200, 0}, {200, 100})->gameObject()->AddComponent<Button>();
  Button* b = MakeImage("B", canvas->gameObject(), {200, 0}, {200, 100})->gameObject()->AddComponent<Button>();
  // A caption over the button takes the touch and hands it up to the button.
  MakeRect("Caption", a->gameObject(), {0, 0}, {150, 50})->gameObject()->AddComponent<Text>()->text = "PLAY";
  std::vector<std::string> clicks;
  a->onClick.AddListener([&] { clicks.push_back("A"); });
  b->onClick.AddListener([&] { clicks.push_back("B"); });
  Frames();

  Tap(At(-200, 0));
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});

  Press(At(-200, 0));
  EXPECT_TRUE(a->isPressed());
  EXPECT_EQ(a->targetGraphic->tint(), a->colors.pressedColor);
  // The press began on A and ends over B, so neither may click, and A has to drop its pressed
  // tint.
  Move(At(200, 0));
  Release();
  EXPECT_FALSE(a->isPressed());
  EXPECT_EQ(a->targetGraphic->tint(), a->colors.normalColor);
  // The reverse case: a press that began on empty space does not click the button it ends on.
  Press(At(0, 300));
  Move(At(-200, 0));
  Release();
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});

  a->interactable = false;
  Tap(At(-200, 0));
  a->interactable = true;
  // One group on the canvas switches off the buttons below it. B shows the disabled tint although
  // its own flag was not touched.
  canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap(At(200, 0));
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  EXPECT_EQ(b->targetGraphic->tint(), b->colors.disabledColor);
  canvas->gameObject()->GetComponent<CanvasGroup>()->interactable = true;

  // The move goes straight to the input with no frame after it, so the answer has to follow the
  // pointer's present position.
  runtime.input().PointerMove(At(200, 0));
  EXPECT_TRUE(events->IsPointerOverGameObject());
  runtime.input().PointerMove(At(0, 300));
  EXPECT_FALSE(events->IsPointerOverGameObject());

  // A button that goes away while it is held neither clicks nor is touched afterwards.
  Press(At(200, 0));
  Destroy(b->gameObject());
  Frames();
  Release();
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(UiEventTest, PressAndReleaseReachEveryHandlerOnTheObjectAndTogglesFlip) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* hold = MakeImage("Hold", canvas->gameObject(), {0, 0}, {200, 100})->gameObject();
  hold->AddComponent<Button>();
  EventTrigger* trigger = hold->AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  // The button and the trigger sit on the same object, so the button must not use up the press
  // before the trigger hears it.
  trigger->onPointerDown.AddListener([&](PointerEventData& e) {
    seen.push_back("down on " + e.pointerCurrentRaycast.gameObject->name);
  });
  trigger->onPointerUp.AddListener([&](PointerEventData&) { seen.push_back("up"); });

  Image* box = MakeImage("Box", canvas->gameObject(), {0, 400}, {100, 100});
  Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
  Image* check = MakeImage("Check", box->gameObject(), {0, 0}, {50, 50});
  // The mark lies over the middle of Box, where the taps land; this lets them hit Box itself.
  check->raycastTarget = false;
  toggle->graphic = check;
  std::vector<bool> values;
  toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  Frames();

  Press(At(0, 0));
  Move(At(300, 0));  // released away from the object: the release still reaches it
  Release();
  EXPECT_EQ(seen, (std::vector<std::string>{"down on Hold", "up"}));

  Tap(At(0, 400));
  // The toggle starts on, so the first tap is heard as false and the second as true. The silent
  // change at the end is not heard.
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  Tap(At(0, 400));
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

// What game code reads of the pointer in each frame's Update: down, held, up or "-".
class PointerJournal : public Behaviour<PointerJournal> {
 public:
  std::vector<std::string> frames;
  void Update() override {
    const InputState& in = Input();
    // The order matters where several hold in one frame: down wins over up, and up over held.
    frames.push_back(in.pointerDown() ? "down" : in.pointerUp() ? "up" : in.pointerHeld() ? "held" : "-");
  }
};

TEST_F(UiEventTest, APressOnACapturingCanvasReachesOnlyTheUiFromItsStartToItsRelease) {
  Canvas* game = MakeCanvas("Game");
  Button* play = MakeImage("Play", game->gameObject(), {0, -600}, {200, 100})->gameObject()->AddComponent<Button>();
  Canvas* page = MakeCanvas("Page");
  page->sortingOrder = 10;
  // Hides presses that start on this canvas from what game code reads through Input(). The sorting
  // order above puts the page over the Game canvas.
  page->capturesPointer = true;
  MakeImage("Backdrop", page->gameObject(), {0, 0}, {600, 600});
  Button* close = MakeImage("Close", page->gameObject(), {0, 200}, {100, 100})->gameObject()->AddComponent<Button>();
  std::vector<std::string> clicks;
  play->onClick.AddListener([&] { clicks.push_back("Play"); });
  close->onClick.AddListener([&] { clicks.push_back("Close"); });
  auto* journal = Make("Game code")->AddComponent<PointerJournal>();
  Frames();
  // Returns the entries since the last read and empties the journal, so each expectation covers
  // just the frames of its own step.
  auto read = [&] { return std::exchange(journal->frames, {}); };
  using Reads = std::vector<std::string>;
  // Drops the entry of the layout frame above.
  read();

  Tap(At(0, 200));
  EXPECT_EQ(read(), (Reads{"-", "-"}));
  // Only Backdrop lies here, without a button: the press is captured even though nothing reacts to
  // it.
  Tap(At(0, -100));
  EXPECT_EQ(read(), (Reads{"-", "-"}));
  // Dragged off the page, the press stays the page's.
  Press(At(0, -100));
  Move(At(0, -600));
  Release();
  EXPECT_EQ(read(), (Reads{"-", "-", "-"}));
  // Play lies where the drag was released but is not clicked, since the press began on Backdrop.
  EXPECT_EQ(clicks, std::vector<std::string>{"Close"});

  // Beside the page the game sees the press, also where it moves over the page.
  Tap(At(0, -600));
  // Play is clicked by this tap and the game still sees it: a button's reaction alone hides
  // nothing, only a capturing canvas does.
  EXPECT_EQ(read(), (Reads{"down", "up"}));
  Press(At(0, -600));
  Move(At(0, 0));
  Release();
  EXPECT_EQ(read(), (Reads{"down", "held", "up"}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Close", "Play"}));

  // A press and its release within one frame are captured as well.
  runtime.input().PointerDown(At(0, 200));
  // Both calls come before the one frame, which leaves a single journal entry and still makes a
  // full click.
  runtime.input().PointerUp(At(0, 200));
  Frames();
  EXPECT_EQ(read(), (Reads{"-"}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Close", "Play", "Close"}));
}

// A view 300 high onto content 1000 high, so the content can travel 1000 - 300 = 700. The
// constructor runs a frame, so the layout stands before a test body starts.
class UiScrollTest : public UiTest {
 protected:
  UiScrollTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* view = MakeRect("Scroll", canvas->gameObject(), {0, 0}, {400, 300});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = MakeRect("Content", view->gameObject(), {0, 0}, {400, 1000}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    scroll->content = content;
    scroll->horizontal = false;
    cell = MakeImage("Cell", content->gameObject(), {0, -10}, {300, 100})->gameObject()->AddComponent<Button>();
    cell->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    cell->GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    // Set again because the position is measured from the anchors to the pivot, and both have just
    // changed from the centre to the top.
    cell->GetComponent<RectTransform>()->SetAnchoredPosition({0, -10});
    cell->onClick.AddListener([this] { ++clicks; });
    scroll->onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p.y); });
    Frames();
  }

  // 0 shows the top of the content and 700 its bottom; a growing value lifts the content and
  // reveals what lies below.
  float contentY() const { return content->anchoredPosition().y; }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* cell = nullptr;
  int clicks = 0;
  std::vector<float> positions;
};

TEST_F(UiScrollTest, DraggingFromAButtonScrollsInsteadOfClickingAndGlidesOn) {
  // The view spans y 810..1110 on screen; the cell hangs 10 below its top.
  Press({540, 1050});
  Move({540, 1055});  // inside the drag threshold
  EXPECT_EQ(contentY(), 0);
  Move({540, 1060});  // the drag starts here
  Move({540, 1160});
  // Travel counts from 1060, where the drag began, and not from the press at 1050: 1160 - 1060 =
  // 100.
  EXPECT_NEAR(contentY(), 100, 0.01f);
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FALSE(positions.empty());
  Release();
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(scroll->velocity.y, 0);

  Frames(5);
  EXPECT_GT(contentY(), 100);  // gliding
  // Ten seconds, long enough for the glide to die out completely and not just slow down.
  Frames(600);
  EXPECT_EQ(scroll->velocity.y, 0);
  EXPECT_GE(contentY(), 0);
  EXPECT_LE(contentY(), 700.01f);

  // A tap on the cell still clicks it.
  scroll->SetVerticalNormalizedPosition(1);
  // Normalized 1 is the top, which brings the cell back under y 1050 for the tap below.
  EXPECT_NEAR(contentY(), 0, 0.01f);
  Frames();
  Tap({540, 1050});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiScrollTest, ContentPulledPastItsEndResistsAndSpringsBack) {
  // The cell covers y 1000..1100, so this press lands on the view's own image.
  Press({540, 900});
  Move({540, 890});
  Move({540, 690});  // pulling the top of the content down by 200
  // The content follows the pull, but by less than the pointer's 200.
  EXPECT_LT(contentY(), -20);
  EXPECT_GT(contentY(), -200);
  Release();
  Frames(120);
  EXPECT_NEAR(contentY(), 0, 0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);

  scroll->SetVerticalNormalizedPosition(0);
  // Normalized 0 is the bottom, the full travel of 700, so 0.5 further down gives 350. The setter
  // moves the content without waiting for a frame.
  EXPECT_NEAR(contentY(), 700, 0.01f);
  Frames();
  EXPECT_NEAR(positions.back(), 0, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(contentY(), 350, 0.01f);
}

TEST_F(UiScrollTest, TheWheelOverTheViewScrollsItAndStopsAtTheEnds) {
  // Moves the pointer and turns the wheel within one frame, so the turn counts at the new
  // position.
  auto turn = [this](Vec2 at, float notches) {
    runtime.input().PointerMove(at);
    runtime.input().Wheel({0, notches});
    Frames();
  };
  turn({540, 1000}, -2);  // turning down shows what lies below
  // The pointer is over the cell here, so the wheel has to pass from the button up to the scroll
  // view.
  EXPECT_NEAR(contentY(), 2 * scroll->scrollSensitivity, 0.01f);
  EXPECT_FALSE(positions.empty());
  turn({540, 1000}, 1);
  EXPECT_NEAR(contentY(), scroll->scrollSensitivity, 0.01f);
  turn({540, 1000}, -100);
  EXPECT_NEAR(contentY(), 700, 0.01f) << "the bottom of the content stops at the bottom of the view";
  turn({540, 1000}, 100);
  EXPECT_NEAR(contentY(), 0, 0.01f);
  Frames(30);
  EXPECT_NEAR(contentY(), 0, 0.01f) << "nothing glides on after a wheel";
  // y 200 is below the view's lower edge at 810.
  turn({540, 200}, -3);
  EXPECT_NEAR(contentY(), 0, 0.01f) << "a wheel turned outside the view leaves it alone";
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine
