/*
 * Plays the real loader and game scenes to check the sound, music, vibration, slider, toggle,
 * reset and pause controls. The tests tap named controls or call handlers, run frames, and then
 * read components, static flags and the preference store. The fixture gives each test a fresh
 * runtime and store, so a preference meant to shape the start must be written before the scene
 * loads. Static flags outlive a test, so a test that flips one has to flip it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceLanguage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/field/FruitManager.h"
#include "game/match/GameManager.h"
#include "game/shell/MainMenu.h"
#include "game/sound/AudioOnOff.h"
#include "game/sound/AudioOnOff1.h"
#include "game/sound/HapticManager.h"
#include "game/sound/SettingsManager.h"
#include "game/sound/SoundOff.h"
#include "tests/game/PressFeel.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

class SettingsTest : public ShellTest {
 protected:
  SettingsTest() : mixer(engine::Audio::UseRecordingMixer()) {}

  // The application from its loader scene to the game scene's menu.
  void StartApp() {
    // The jump to the loader leaves time for the loader to bring up the game scene by itself;
    // LoadGameScene skips that stage.
    runtime.scenes().LoadScene(kLoaderSceneIndex);
    UntilGameScene();
    Seconds(1);
  }
  // Runs one frame before looking at the active scene, so that a load just asked for can take
  // effect, then up to 60 more: 61 frames of 1/60 s, about a second. A failed ASSERT leaves only
  // this helper, not the test that called it.
  void UntilGameScene() {
    Frames(1);
    for (int i = 0; i < 60 && runtime.scenes().activeBuildIndex() != kGameSceneIndex; ++i) Frames(1);
    ASSERT_EQ(runtime.scenes().activeBuildIndex(), kGameSceneIndex);
  }
  void OpenSettings() {
    Tap("SettingsButton");
    Seconds(0.3f);
    ASSERT_TRUE(Shown(UIPanels::Settings));
  }
  // Compares the sprite itself, not its look. The size and colour must match those the scene used
  // for a switch that is on; any other picture counts as off, so a restyled button would read as
  // off here.
  bool ShowsOn(const char* button) {
    return Find(button)->FindDescendant("Face")->GetComponent<engine::Image>()->sprite == art::ButtonSprite(Assets()->art, engine::Vec2(620, 120), engine::Color::Hex(0x387c44));
  }
  // Both accessors go through Instance at each call, so a test that reloads the scene gets the
  // current source and not a pointer kept from before.
  engine::AudioSource* effects() { return AudioOnOff::Instance->sounds; }
  engine::AudioSource* music() { return AudioOnOff::Instance->bgMusic.Get(); }

  engine::RecordingMixer& mixer;
};

TEST_F(SettingsTest, TheSwitchesShowStoreAndApplyTheirStateAndAnAdLeavesASwitchedOffChannelMuted) {
  StartApp();
  OpenSettings();
  ASSERT_NE(music(), nullptr);
  EXPECT_FALSE(effects()->mute);
  EXPECT_FALSE(music()->mute);
  Tap("SoundButton");
  EXPECT_TRUE(effects()->mute);
  EXPECT_EQ(runtime.prefs().GetInt("SoundOn", -1), 0);
  // The fallback of -1 tells a key that was never stored from a stored 0 or 1. Tapping one switch
  // must not write the other's key.
  EXPECT_EQ(runtime.prefs().GetInt("MusicOn", -1), -1);

  // An advertisement mutes and unmutes only the music the player left on.
  AudioOnOff::Instance->MuteAllMusic();
  EXPECT_TRUE(effects()->mute);
  EXPECT_TRUE(music()->mute);
  AudioOnOff::Instance->UnMuteAllMusic();
  EXPECT_TRUE(effects()->mute);
  EXPECT_FALSE(music()->mute);

  Tap("MusicButton");
  EXPECT_TRUE(music()->mute);
  EXPECT_EQ(runtime.prefs().GetInt("MusicOn", -1), 0);
  AudioOnOff::Instance->MuteAllMusic();
  AudioOnOff::Instance->UnMuteAllMusic();
  EXPECT_TRUE(effects()->mute);
  EXPECT_TRUE(music()->mute);

  // The next game scene shows both switches off; switching sound on again unmutes the effects.
  LoadGameScene();
  Seconds(0.5f);
  OpenSettings();
  EXPECT_FALSE(ShowsOn("SoundButton"));
  EXPECT_FALSE(ShowsOn("MusicButton"));
  // The new scene has to bring the mute back from the stored state, since no switch has been
  // tapped since the reload.
  EXPECT_TRUE(effects()->mute);
  Tap("SoundButton");
  EXPECT_TRUE(ShowsOn("SoundButton"));
  EXPECT_FALSE(effects()->mute);
  EXPECT_EQ(runtime.prefs().GetInt("SoundOn", -1), 1);
}

// The two simple switches keep their state for the run only: nothing is stored.
TEST_F(SettingsTest, TheSimpleSwitchesFlipTheirPictureAndStateForTheRunAndStoreNothing) {
  StartApp();
  // Builds a bare switch in the active scene: an Image with the starting picture and a Button
  // beside it. The scene holds the object, so the returned pointer is good only as long as the
  // object lives.
  auto switchButton = [&](const char* name, std::shared_ptr<engine::Sprite> picture) {
    engine::GameObject* object = runtime.scenes().activeScene()->CreateObject(name);
    object->AddComponent<engine::Image>()->sprite = std::move(picture);
    return object->AddComponent<engine::Button>();
  };
  auto on = std::make_shared<engine::Sprite>("On", nullptr, 100.0f);
  auto off = std::make_shared<engine::Sprite>("Off", nullptr, 100.0f);
  engine::Button* musicButton = switchButton("MusicSwitch", on);
  auto* music1 = musicButton->gameObject()->AddComponent<AudioOnOff1>();
  music1->musicButton = musicButton;
  // Only the off picture is handed over. The on picture expected at the end of the test has to
  // come from what the button's Image showed at first.
  music1->musicOffImage = off;
  music1->bgMusic = music();
  engine::Button* soundButton = switchButton("SoundSwitch", on);
  auto* sound = soundButton->gameObject()->AddComponent<SoundOff>();
  sound->button = soundButton;
  sound->soundOffImage = off;
  // The fields are filled before this frame, so start work done in it finds them set.
  Frames(1);

  music1->MusicButtonClickked();
  sound->ButtonClickked();
  // Both flags are static and begin as true. Each switch is flipped twice in this test, true to
  // false to true, which leaves them as later tests in the same process expect them.
  EXPECT_FALSE(AudioOnOff1::musicOn);
  EXPECT_TRUE(music()->mute);
  EXPECT_FALSE(SoundOff::isOn);
  EXPECT_EQ(musicButton->gameObject()->GetComponent<engine::Image>()->sprite, off);
  EXPECT_EQ(soundButton->gameObject()->GetComponent<engine::Image>()->sprite, off);
  EXPECT_FALSE(effects()->mute) << "the simple sound switch only remembers its state";
  EXPECT_EQ(runtime.prefs().GetInt("MusicOn", -1), -1);

  // The music switch's object outlives the scene; a second click brings the music back.
  LoadGameScene();
  // music1 and musicButton may be used after the reload only because their object survives it.
  // sound and soundButton must be reassigned first.
  ASSERT_TRUE(music1->gameObject()->activeInHierarchy());
  music1->MusicButtonClickked();
  // The sound switch went with the old scene; the new scene's switch flips the same state.
  soundButton = switchButton("SoundSwitch", on);
  sound = soundButton->gameObject()->AddComponent<SoundOff>();
  sound->button = soundButton;
  sound->soundOffImage = off;
  Frames(1);
  sound->ButtonClickked();
  EXPECT_TRUE(AudioOnOff1::musicOn);
  EXPECT_FALSE(music()->mute);
  EXPECT_TRUE(SoundOff::isOn);
  EXPECT_EQ(musicButton->gameObject()->GetComponent<engine::Image>()->sprite, on);
}

TEST_F(SettingsTest, TheVibrationSwitchIsHiddenAndAPatternLeavesOnlyATraceLine) {
  // Stored before the load, so the manager comes up with vibration off.
  runtime.prefs().SetInt("HapticOn", 0);
  LoadGameScene();
  Frames(2);
  EXPECT_FALSE(Find("HapticButton")->activeSelf());
  EXPECT_FALSE(HapticManager::Instance->hapticOn);
  // The handler is called directly because a hidden button cannot be tapped. One call turns the
  // stored 0 into 1.
  HapticManager::Instance->HaptiButtonClicked();
  EXPECT_EQ(runtime.prefs().GetInt("HapticOn", -1), 1);
  // Without an open trace the pattern goes nowhere, and nothing fails.
  HapticManagerClass::TriggerHaptic(HapticType::Success);
}

TEST_F(SettingsTest, TheSliderAnnouncesEveryMoveButStoresOnlyFromHalfASecondAfterTheStart) {
  // Quarters and halves are exact in binary, so the float comparisons below need no tolerance.
  runtime.prefs().SetFloat("lastPushMagnitude", 0.25f);
  std::vector<float> heard;
  // Subscribed before the load, or the announcements made while the scene starts would be missed.
  // The subscription is declared after the vector its callback fills, so it is destroyed first.
  engine::Subscription s = SettingsManager::onPushMagnitudeChanged.Subscribe([&](float v) { heard.push_back(v); });
  LoadGameScene();
  // Setting the stored value and the start both announce it.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), 0.25f);
  auto* slider = Find("PushSlider")->GetComponent<engine::Slider>();
  EXPECT_EQ(slider->value(), 0.25f);

  // One frame from the load and 18 here make 19, about 0.32 s: still inside the half second, so
  // the move is announced but 0.25 stays stored.
  Seconds(0.3f);
  slider->SetValue(0.75f);
  EXPECT_EQ(heard.back(), 0.75f);
  EXPECT_EQ(runtime.prefs().GetFloat("lastPushMagnitude"), 0.25f);

  // Another 18 frames make 37, about 0.62 s, so this time the move is stored.
  Seconds(0.3f);
  slider->SetValue(0.5f);
  EXPECT_EQ(heard.back(), 0.5f);
  EXPECT_EQ(runtime.prefs().GetFloat("lastPushMagnitude"), 0.5f);
  EXPECT_EQ(runtime.prefs().GetInt("sfxActiveKey", -1), 0);
}

TEST_F(SettingsTest, TheEffectsToggleAnswersAPressAsAButtonDoesAndTheSlidersHandleGrowsUnderTheFingerThatDragsIt) {
  StartApp();
  OpenSettings();
  auto* toggle = Find("EffectsToggle")->GetComponent<engine::Toggle>();
  // Read beforehand, so the test holds whichever state the toggle starts in.
  const bool wasOn = toggle->isOn();
  EXPECT_EQ(FeelPress(runtime, mixer, *toggle->gameObject()), kButtonFeel);
  EXPECT_NE(toggle->isOn(), wasOn);

  auto* slider = Find("PushSlider")->GetComponent<engine::Slider>();
  engine::GameObject* handle = slider->handleRect->gameObject();
  const PressFeel kGrab{ButtonFace::kGrabbedScale, 1, 1};
  EXPECT_EQ(FeelPress(runtime, mixer, *handle), kGrab);

  // At the minimum half the handle stands out of the track; a finger there still takes it along.
  slider->SetValue(slider->minValue());
  Frames(1);
  const engine::Rect track = slider->GetComponent<engine::RectTransform>()->screenRect();
  const engine::Rect knob = slider->handleRect->screenRect();
  ASSERT_LT(knob.min().x, track.min().x);
  // The press lands two pixels inside the handle's left edge. With a track starting at x = 100 and
  // a handle 40 wide centred there, the handle begins at 80 and the finger goes down at 82,
  // outside the track.
  runtime.input().PointerDown({knob.min().x + 2, knob.center().y});
  Frames(1);
  runtime.input().PointerMove(track.center());
  Frames(1);
  // Looked at before the release, while the drag is still going on.
  EXPECT_EQ(handle->FindDescendant("Face")->transform().localScale().x, ButtonFace::kGrabbedScale);
  runtime.input().PointerUp(track.center());
  Frames(1);
  // The normalized value runs from 0 to 1 whatever the slider's range, so the middle of the track
  // is 0.5.
  EXPECT_NEAR(slider->normalizedValue(), 0.5f, 0.02f);
}

TEST_F(SettingsTest, ConfirmingTheResetDeletesEveryKeyAndStartsOverAsOnAFreshInstallation) {
  runtime.services().SetLanguage(std::make_unique<engine::LocaleLanguage>("ja"));
  engine::PrefsStore& prefs = runtime.prefs();
  prefs.SetInt("Coins", 900);
  prefs.SetInt("BestScore", 4000);
  // A 1 here marks the first start as done, which lets JapanOn stay 0 on a Japanese device. That
  // mismatch is the probe: JapanOn turns to 1 after the reset only if the first-start check runs
  // again.
  prefs.SetInt("PlayFirst", 1);
  prefs.SetInt("JapanOn", 0);
  prefs.SetFloat("lastPushMagnitude", 0.8f);
  StartApp();
  OpenSettings();

  // Refusing keeps everything.
  Tap("ResetProgressButton");
  EXPECT_TRUE(Find("ResetProgressPrompt")->activeSelf());
  Tap("ResetNoButton");
  EXPECT_FALSE(Find("ResetProgressPrompt")->activeSelf());
  EXPECT_EQ(prefs.GetInt("Coins"), 900);

  Tap("ResetProgressButton");
  Tap("ResetYesButton");
  // Checked before the application has started over, since the new start writes keys of its own.
  // HasKey also tells a deleted key from one holding 0.
  EXPECT_FALSE(prefs.HasKey("Coins"));
  EXPECT_FALSE(prefs.HasKey("BestScore"));
  EXPECT_FALSE(prefs.HasKey("lastPushMagnitude"));
  UntilGameScene();
  // The first-start check ran again: this device speaks Japanese.
  EXPECT_EQ(prefs.GetInt("PlayFirst"), 1);
  EXPECT_EQ(prefs.GetInt("JapanOn"), 1);
  Seconds(1);
  EXPECT_TRUE(Shown(UIPanels::MainMenu));
}

TEST_F(SettingsTest, ATapOnThePauseButtonDropsNothingAndStopsTheClockUntilResume) {
  LoadGameScene();
  Seconds(1);
  Tap("PlayButton");
  Seconds(1);
  int drops = 0;
  // Counting starts once the match is running, so the tap on the play button is left out.
  engine::Subscription s = FruitManager::onDrop.Subscribe([&] { ++drops; });

  Tap("PauseButton");
  Seconds(0.3f);
  EXPECT_EQ(drops, 0);
  EXPECT_TRUE(Shown(UIPanels::Pause));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Frames keep running during the pause, but with a time scale of 0 they add nothing to the
  // clock, so the two times must be exactly equal.
  const double stopped = runtime.clock().time();
  Seconds(0.5f);
  EXPECT_EQ(runtime.clock().time(), stopped);

  // The settings open and close over the stopped match.
  Tap("PauseSettingsButton");
  EXPECT_TRUE(Shown(UIPanels::Settings));
  Tap("SettingsBackButton");
  EXPECT_TRUE(Shown(UIPanels::Pause));
  // Closing the settings must return to the pause and not set the clock going.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  Tap("ResumeButton");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Seconds(0.3f);
  EXPECT_TRUE(Shown(UIPanels::Game));
  EXPECT_FALSE(Shown(UIPanels::Pause));
  // The count now also covers the taps in the settings and on the resume button.
  EXPECT_EQ(drops, 0);
  EXPECT_TRUE(GameManager::instance->IsGameState());
}

}  // namespace
}  // namespace game
