/*
 * Drives a slider and the tween helpers for UI properties through whole runtime frames and
 * compares the results with worked-out values. Pointer calls of the fixture each run a frame, so a
 * value can be read right after a press or a move. Time moves by those same frames: 30 of them
 * make up a half-second tween.
 */
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/UiFixture.h"

namespace engine {
namespace {

using UiControlsTest = UiTest;

TEST_F(UiControlsTest, SliderClampsRoundsAndTellsItsListenersOfChangesOnly) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* track = MakeRect("Slider", canvas->gameObject(), {0, 0}, {400, 40});
  track->gameObject()->AddComponent<Image>();
  Slider* slider = track->gameObject()->AddComponent<Slider>();
  slider->fillRect = MakeRect("Fill", track->gameObject(), {0, 0}, {0, 0});
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  slider->SetValue(12);
  slider->SetValue(10);
  slider->SetValue(2.5f);  // halves go to the even neighbour
  slider->SetValue(3.5f);
  slider->SetValueWithoutNotify(6);
  slider->SetMaxValue(3);  // the value follows the range
  // SetValue(12) is heard as the clamped 10, so the 10 after it is no change. The silent 6 is
  // missing, and narrowing the range turns it into the 3 heard last.
  EXPECT_EQ(heard, (std::vector<float>{10, 2, 4, 3}));
  EXPECT_EQ(slider->value(), 3);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 1);

  // Pressing jumps to the pointer; dragging follows it from the first pixel, clamped at the ends.
  slider->SetWholeNumbers(false);
  slider->SetMaxValue(10);
  Frames();
  Press({440, 960});  // a quarter along the track (x 340 .. 740)
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
  Move({444, 960});
  EXPECT_NEAR(slider->value(), 2.6f, 1e-4f);
  // The pointer has left the track's band of y 940..980, but only x counts: (640 - 340) / 400 of
  // 10 is 7.5.
  Move({640, 900});
  EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
  EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.75f, 1e-6f);
  Move({900, 960});
  EXPECT_EQ(slider->value(), 10);
  Release();

  slider->interactable = false;
  Press({440, 960});
  Release();
  EXPECT_EQ(slider->value(), 10);
}

TEST_F(UiControlsTest, UiTweensAnimateTheirPropertyAndDieWithTheirObject) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* image = MakeImage("Icon", canvas->gameObject(), {0, 0}, {50, 50});
  RectTransform* rect = image->rectTransform();
  CanvasGroup* group = image->gameObject()->AddComponent<CanvasGroup>();
  DOFade(*group, 0, 0.5f).SetEase(Ease::Linear);
  DOFade(*image, 0.5f, 0.5f).SetEase(Ease::Linear);
  DOAnchorPosY(*rect, -80, 0.5f).SetEase(Ease::Linear);
  // 15 frames are 0.25 s, half of each tween.
  Frames(15);
  EXPECT_NEAR(group->alpha, 0.5f, 0.01f);
  EXPECT_NEAR(image->color.a, 0.75f, 0.01f);
  EXPECT_NEAR(rect->anchoredPosition().y, -40, 0.5f);
  EXPECT_NEAR(rect->screenRect().center().y, 960 + rect->anchoredPosition().y, 1e-3f);
  Frames(20);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(rect->anchoredPosition().y, -80);

  DOColor(*image, Color::Black(), 1);
  // The three half-second tweens ended within those 35 frames and no longer count.
  EXPECT_EQ(runtime.tweens().ActiveCount(), 1);
  Destroy(image->gameObject());
  // A one-second tween needs 60 frames, so after a single one only the destroyed object can have
  // ended it.
  Frames();
  EXPECT_EQ(runtime.tweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
