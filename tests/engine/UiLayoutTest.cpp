/*
 * Compares the layout of rectangles with hand-computed positions: anchors on screens of several
 * shapes, direct moves and reparenting, point conversion through each render mode used here, and a
 * grid. Screen rectangles start at their lower-left corner with y growing upwards, and an overlay
 * canvas uses screen pixels as its world units. Some values are read straight after a setter and
 * others after a frame; the difference is part of what is checked, so a Frames() call should not
 * be added or dropped lightly.
 */
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/UiFixture.h"

namespace engine {
namespace {

// A failure is reported at the lines in here, so loops that call this name their current case with
// SCOPED_TRACE.
void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.02f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 0.02f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

using UiLayoutTest = UiTest;

TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsFollowTheScaledCanvasAcrossScreenSizes) {
  Canvas* canvas = MakeCanvas("Canvas", {1080, 1920}, 0.5f);
  GameObject* root = canvas->gameObject();
  // Anchors and pivot are all the parent's upper-right corner, so the offset of {-20, -30} is the
  // gap to the right and top edges.
  RectTransform* corner = MakeRect("Corner", root, {-20, -30}, {100, 50}, Vec2(1), Vec2(1), Vec2(1));
  RectTransform* panel = MakeRect("Panel", root, {0, 0}, {0, 0}, Vec2(0), Vec2(1));
  panel->SetOffsetMin({10, 20});
  panel->SetOffsetMax({-30, -40});
  RectTransform* footer = MakeRect("Footer", panel->gameObject(), {0, 5}, {60, 60}, {0.5f, 0}, {0.5f, 0}, {0.5f, 0});

  ExpectNear(panel->offsetMin(), {10, 20});
  ExpectNear(panel->offsetMax(), {-30, -40});
  // For stretched anchors this is offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60,
  // the amount by which the panel is smaller than its parent.
  ExpectNear(panel->sizeDelta(), {-40, -60});

  struct Case {
    int width, height;
    float scale;  // reference 1080 x 1920, halfway between matching width and height
  };
  // The scale is the geometric mean of both ratios to the reference: 2160 / 1080 = 2 and 1920 /
  // 1920 = 1 give sqrt(2), and half the width gives sqrt(0.5).
  for (Case c : {Case{1080, 1920, 1.0f}, Case{2160, 1920, std::sqrt(2.0f)}, Case{540, 1920, std::sqrt(0.5f)}}) {
    SCOPED_TRACE(c.width);
    Screen::SetSize(c.width, c.height);
    Frames();
    float s = c.scale, w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    ExpectRectNear(canvas->rectTransform()->screenRect(), {0, 0, w, h});
    // At scale 1 this is {960, 1840, 100, 50}: the right edge at 1060 and the top at 1890 leave
    // gaps of 20 and 30.
    ExpectRectNear(corner->screenRect(), {w - 120 * s, h - 80 * s, 100 * s, 50 * s});
    // In canvas units measured from the canvas centre, hence the division by the scale and the
    // shift by half the size.
    ExpectRectNear(panel->canvasRect(), {-w / s / 2 + 10, -h / s / 2 + 20, w / s - 40, h / s - 60});
    ExpectRectNear(panel->screenRect(), {10 * s, 20 * s, w - 40 * s, h - 60 * s});
    // The panel's unequal side offsets move its centre off the screen's: at scale 1 it is 10 +
    // 1040 / 2 = 530, not 540. The footer hangs on that centre, 5 above the panel's bottom at 20.
    float panelCentre = 10 * s + (w - 40 * s) / 2;
    ExpectRectNear(footer->screenRect(), {panelCentre - 30 * s, 25 * s, 60 * s, 60 * s});
    // The anchored positions are what the scene set, whatever the screen.
    ExpectNear(corner->anchoredPosition(), {-20, -30});
    ExpectNear(footer->anchoredPosition(), {0, 5});
  }
}

TEST_F(UiLayoutTest, DirectMovesReparentingAndCopiesKeepTheAnchoredPositionInStep) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* leftHalf = MakeRect("LeftHalf", canvas->gameObject(), {0, 0}, {0, 0}, Vec2(0), {0.5f, 1});
  RectTransform* item = MakeRect("Item", canvas->gameObject(), {0, 0}, {100, 100});

  // A world move (an overlay canvas's world is the screen) reads back as an anchored position.
  item->transform()->SetPosition({600, 1000, 0});
  // Measured from the canvas centre: 600 - 540 = 60 and 1000 - 960 = 40. No frame has run yet, so
  // the conversion has to happen on reading or on moving.
  ExpectNear(item->anchoredPosition(), {60, 40});

  // Reparenting keeps the place on screen and measures from the new parent's anchors.
  item->transform()->SetParent(leftHalf->transform(), true);
  // The left half is 540 wide with its centre at x 270, so the same place is now 600 - 270 = 330
  // from the anchors.
  ExpectNear(item->anchoredPosition(), {330, 40});
  ExpectNear(item->screenRect().center(), {600, 1000});

  // A parent that grows carries its children along by their anchored positions.
  leftHalf->SetAnchorMax({1, 1});
  ExpectNear(item->anchoredPosition(), {330, 40});
  // The parent's centre moved from 270 to 540, and 540 + 330 = 870.
  ExpectNear(item->screenRect().center(), {870, 1000});

  // A template copied under a parent keeps the anchored position it was given.
  auto row = MakeTemplate("Row");
  RectTransform* rowRect = row->AddComponent<RectTransform>();
  rowRect->SetAnchors({0, 1}, {0, 1});
  rowRect->SetPivot({0, 1});
  rowRect->SetSizeDelta({50, 50});
  rowRect->SetAnchoredPosition({15, -25});
  GameObject* copy = Instantiate(*row, leftHalf->gameObject());
  RectTransform* copyRect = copy->GetComponent<RectTransform>();
  ExpectNear(copyRect->anchoredPosition(), {15, -25});
  // The parent covers the whole screen by now. The copy's top is 25 below 1920 and it is 50 high,
  // so its lower edge lies at 1920 - 75.
  ExpectRectNear(copyRect->screenRect(), {15, 1920 - 75, 50, 50});

  // A stretched element moved under a smaller parent takes that parent's size by the next frame.
  RectTransform* fill = MakeRect("Fill", canvas->gameObject(), {0, 0}, {0, 0}, Vec2(0), Vec2(1));
  RectTransform* badge = MakeRect("Badge", fill->gameObject(), {0, 0}, {10, 10}, Vec2(1), Vec2(1), Vec2(1));
  fill->transform()->SetParent(copyRect->transform(), false);
  Frames();
  ExpectRectNear(fill->screenRect(), copyRect->screenRect());
  // Badge sits in the upper-right corner of a fill that now covers x 15..65 and y 1845..1895, so
  // the new size has to reach grandchildren too.
  ExpectRectNear(badge->screenRect(), {55, 1920 - 35, 10, 10});
  // So it does in a frame that changes nothing else.
  fill->transform()->SetParent(leftHalf->transform(), false);
  Frames();
  ExpectRectNear(fill->screenRect(), leftHalf->screenRect());
  ExpectRectNear(badge->screenRect(), {1080 - 10, 1920 - 10, 10, 10});
}

TEST_F(UiLayoutTest, ScreenAndLocalPointsRoundTripThroughEveryKindOfCanvas) {
  GameObject* eye = Make("Eye");
  eye->transform().SetLocalPosition({0.5f, -0.3f, -10});
  // The tilted and shifted camera keeps its axes off the world's, so a conversion that ignored the
  // camera's pose would miss the points below.
  eye->transform().SetLocalRotation(EulerDegrees(5, -8, 0));
  Camera* camera = eye->AddComponent<Camera>();

  struct Case {
    const char* name;
    RenderMode mode;
    bool orthographic;
  };
  for (Case c : {Case{"overlay", RenderMode::ScreenSpaceOverlay, true},
                 Case{"camera, orthographic", RenderMode::ScreenSpaceCamera, true},
                 Case{"camera, perspective", RenderMode::ScreenSpaceCamera, false},
                 Case{"world", RenderMode::WorldSpace, false}}) {
    SCOPED_TRACE(c.name);
    camera->orthographic = c.orthographic;
    Canvas* canvas = MakeCanvas(c.name, {540, 960});
    canvas->SetPlaneDistance(12);
    // An overlay canvas gets no camera, and its eventCamera() has to be null as well.
    canvas->SetWorldCamera(c.mode == RenderMode::WorldSpace || c.mode == RenderMode::ScreenSpaceCamera ? camera : nullptr);
    if (c.mode == RenderMode::WorldSpace) {
      Transform& t = canvas->gameObject()->transform();
      t.SetLocalPosition({1, 2, 5});
      t.SetLocalRotation(EulerDegrees(0, 30, 0));
      // Makes the 400 x 300 canvas 4 x 3 world units large.
      t.SetLocalScale(Vec3(0.01f));
      canvas->rectTransform()->SetSizeDelta({400, 300});
    }
    canvas->SetRenderMode(c.mode);
    RectTransform* rect = MakeRect("Rect", canvas->gameObject(), {37, -21}, {80, 40});
    rect->transform()->SetLocalRotation(EulerDegrees(0, 0, 15));
    Frames();

    Camera* eventCamera = canvas->eventCamera();
    EXPECT_EQ(eventCamera, c.mode == RenderMode::ScreenSpaceOverlay ? nullptr : camera);
    // A screen-space canvas has to fill the screen even under the tilted camera. The reference of
    // 540 x 960 makes its scale 2, so units and pixels differ.
    if (c.mode != RenderMode::WorldSpace) ExpectRectNear(canvas->rectTransform()->screenRect(), {0, 0, 1080, 1920}, 0.05f);
    // The rectangle reaches 40 and 20 from its centre, so the last point lies just inside a
    // corner.
    for (Vec2 local : {Vec2(0, 0), Vec2(30, -15), Vec2(-39, 19)}) {
      Vec2 screen = RectTransformUtility::WorldToScreenPoint(eventCamera, rect->transform()->TransformPoint({local, 0}));
      std::optional<Vec2> back = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, eventCamera);
      // ASSERT leaves the test on failure, so an empty result is not dereferenced on the next
      // line.
      ASSERT_TRUE(back.has_value());
      ExpectNear(*back, local, 0.05f);
      EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, screen, eventCamera));
      std::optional<Vec2> canvasPoint = canvas->ScreenToCanvasPoint(canvas->CanvasToScreenPoint(local));
      ASSERT_TRUE(canvasPoint.has_value());
      ExpectNear(*canvasPoint, local, 0.05f);
    }
    // 5 units beyond the right edge at 40, along the rectangle's own turned axis.
    Vec2 outside = RectTransformUtility::WorldToScreenPoint(eventCamera, rect->transform()->TransformPoint({45, 0, 0}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, outside, eventCamera));
    // Takes this canvas out before the next case builds its own in the same scene.
    canvas->gameObject()->SetActive(false);
  }
}

TEST_F(UiLayoutTest, GridPlacesActiveChildrenInFixedColumnsFromItsStartCorner) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* gridRect = MakeRect("Grid", canvas->gameObject(), {0, 0}, {400, 400});
  GridLayoutGroup* grid = gridRect->gameObject()->AddComponent<GridLayoutGroup>();
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->padding.left = 7;
  grid->padding.top = 9;
  std::vector<RectTransform*> cells;
  // Created at 1 x 1, so the size checked later can only come from the grid.
  for (int i = 0; i < 6; ++i) cells.push_back(MakeRect("Cell" + std::to_string(i), gridRect->gameObject(), {0, 0}, {1, 1}));
  cells[2]->gameObject()->SetActive(false);

  // Upper-left corner of a cell, measured right and down from the grid's upper-left corner.
  auto placeOf = [&](const RectTransform* cell) {
    Rect r = cell->rect();
    Vec3 p = cell->transform()->localPosition();
    // The grid is 400 x 400 around its pivot, so its upper-left corner is at (-200, 200). A
    // centred 100 x 50 cell at (-143, 166) gives -143 - 50 + 200 = 7 across and 200 - (166 - 25 +
    // 50) = 9 down.
    return Vec2(p.x + r.x + 200, 200 - (p.y + r.y + r.height));
  };
  auto expectPlaces = [&](const std::vector<RectTransform*>& placed, bool fromRight) {
    for (size_t k = 0; k < placed.size(); ++k) {
      SCOPED_TRACE(k);
      int column = static_cast<int>(k % 3), row = static_cast<int>(k / 3);
      if (fromRight) column = 2 - column;
      // One step is cell plus spacing, 100 + 10 across and 50 + 5 down, starting at the padding of
      // 7 and 9. The fourth placed cell (k = 3) opens row 1 at {7, 64}.
      ExpectNear(placeOf(placed[k]), {7.0f + 110 * column, 9.0f + 55 * row});
      ExpectNear(placed[k]->sizeDelta(), {100, 50});
    }
  };

  Frames();
  // The inactive cell leaves no gap: cells[3] moves up into the third column.
  expectPlaces({cells[0], cells[1], cells[3], cells[4], cells[5]}, false);

  grid->startCorner = GridLayoutGroup::Corner::UpperRight;
  cells[2]->gameObject()->SetActive(true);
  // Lays the grid out at once; no frame runs between the changes and the check.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*gridRect);
  // Starting from the right fills the same three columns in reverse and does not push them to the
  // grid's right edge: cells[0] lands at x 227 and cells[2] at x 7.
  expectPlaces(cells, true);
}

}  // namespace
}  // namespace engine
