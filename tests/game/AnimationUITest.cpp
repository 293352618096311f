/*
 * Checks that AnimationUI replays a panel's scale, fade, move and rotate entries each time the
 * panel is activated. The fixture builds one panel with an entry of each kind and leaves it
 * inactive; a test then activates it and steps 60 frames a second to chosen moments. Two of the
 * tests show the panel twice, because the first run leaves everything in its end state and the
 * second must start over from the beginning.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/AnimationUI.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

// A panel on a canvas, hidden until the test shows it, with a button, a picture and a spinner on it.
class AnimationUITest : public ::testing::Test {
 protected:
  AnimationUITest() {
    runtime.SetPrefs(scratchPrefs.Open());
    runtime.scenes().Register(0, "Panel", [this](engine::Scene& s) {
      engine::GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<engine::RectTransform>();
      canvas->AddComponent<engine::Canvas>();
      panel = s.CreateObject("Panel", canvas);
      panel->AddComponent<engine::RectTransform>();
      group = panel->AddComponent<engine::CanvasGroup>();
      auto element = [&](const char* name) {
        engine::GameObject* o = s.CreateObject(name, panel);
        o->AddComponent<engine::RectTransform>();
        return o;
      };
      engine::GameObject* play = element("Play");
      play->AddComponent<engine::Image>();
      button = play->AddComponent<engine::Button>();
      picture = element("Picture")->AddComponent<engine::Image>();
      spinner = element("Spinner");
      // The panel is switched off before AnimationUI is added, so the component is not enabled
      // until its lists below are filled.
      panel->SetActive(false);
      anim = panel->AddComponent<AnimationUI>();
      // The button waits 0.1 s and grows from 0 to 1 over 0.3 s, so it is done 0.4 s after the
      // start.
      anim->scaleAnim = {{play->GetComponent<engine::RectTransform>(), 0.1f, 0, 0.3f, 1}};
      anim->fadeInAnim = {{picture->rectTransform(), 1, 0, 0.2f, -0.5f, false}};
      anim->rotateAnim = {{spinner->GetComponent<engine::RectTransform>(), 0, 2}};
      anim->moveAnim = {{picture->rectTransform(), Vec2(0, -400), Vec2(0, 100), 0, 0.3f}};
    });
    runtime.scenes().LoadScene(0);
    Frames(1);
  }
  ~AnimationUITest() override {
    runtime.scenes().UnloadAll();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
  }
  // Adding a half rounds to the nearest frame, so 0.3 s gives 18 frames even if the division lands
  // just under 18.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  float Turned() { return engine::ToEulerDegrees(spinner->transform().localRotation()).z; }

  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  engine::GameObject* panel = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::Button* button = nullptr;
  engine::Image* picture = nullptr;
  engine::GameObject* spinner = nullptr;
  AnimationUI* anim = nullptr;
};

TEST_F(AnimationUITest, EachShowingPopsFadesAndSlidesInWithTheButtonTakingNoPressUntilItsPopInEnds) {
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    panel->SetActive(true);
    // No frame has run since the activation, so the start state must be applied at once or the
    // panel would flash in its end state.
    EXPECT_EQ(button->transform()->localScale(), engine::Vec3(0));
    EXPECT_FALSE(button->enabled());
    EXPECT_FLOAT_EQ(picture->color.a, 0) << "a negative start is fully transparent";
    EXPECT_EQ(picture->rectTransform()->anchoredPosition(), Vec2(0, -400));
    Seconds(0.3f);
    EXPECT_FALSE(button->enabled()) << "0.1 s delay and 0.3 s of pop-in";
    EXPECT_FLOAT_EQ(picture->color.a, 1);
    // This makes 0.5 s in all, past the 0.4 s at which the pop-in ends.
    Seconds(0.2f);
    EXPECT_TRUE(button->enabled());
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1);
    EXPECT_EQ(picture->rectTransform()->anchoredPosition(), Vec2(0, 100));
    panel->SetActive(false);
    Frames(1);
  }
}

TEST_F(AnimationUITest, ARotateEntryTurnsAQuarterEveryTwoSecondsWithoutPause) {
  panel->SetActive(true);
  Seconds(1);
  EXPECT_NEAR(Turned(), 45, 1);
  Seconds(1);
  EXPECT_NEAR(Turned(), 90, 1);
  Seconds(1);
  // At 45 degrees a second the third second ends at 135; a turn that began again from zero would
  // read about 45.
  EXPECT_NEAR(Turned(), 135, 1) << "the second quarter goes on from the first";
}

TEST_F(AnimationUITest, ADelayedPanelStaysInvisibleForItsDelayOnRealTimeThenEverythingStartsTogether) {
  anim->delayAnim = 0.4f;
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    runtime.clock().timeScale = 0;  // a frozen game clock does not hold it back
    panel->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(button->transform()->localScale(), engine::Vec3(1)) << "nothing has started yet";
    // With the frame above this is 22 frames, or 0.37 s, still inside the 0.4 s delay. The next 6
    // frames bring it to 0.47 s, when the panel is visible and the button has dropped to its start
    // scale.
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(button->transform()->localScale(), engine::Vec3(0));
    EXPECT_FALSE(button->enabled());
    runtime.clock().timeScale = 1;
    Seconds(0.5f);
    EXPECT_TRUE(button->enabled());
    panel->SetActive(false);
    Frames(1);
  }
}

}  // namespace
}  // namespace game
