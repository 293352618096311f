/*
 * Takes break and match notices by handler name, mutes and unmutes the game around breaks, and
 * passes reward results on to GameManager. Call checks the name and flag against kHandlers, then
 * invokes the matching member on Instance; it returns an empty string on success and otherwise the
 * reason for the refusal. GameStart arms interstitialOn so that one commercialBreak can mute, and
 * that break or BackHome disarms it.
 */
#include "game/shell/VexoSdkScript.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/economy/ModesManager.h"
#include "game/match/GameManager.h"
#include "game/sound/AudioOnOff.h"

namespace game {

namespace {

// Each row sets exactly one of the two member pointers. A non-null rewarded marks a handler that
// needs the reward flag, and Call takes plain for the rest, so a row with neither would be called
// through null.
struct Handler {
  const char* name;
  void (VexoSdkScript::*plain)();
  void (VexoSdkScript::*rewarded)(bool);
};

constexpr std::array kHandlers = {
    Handler{"GameStart", &VexoSdkScript::GameStart, nullptr},
    Handler{"GameOver", &VexoSdkScript::GameOver, nullptr},
    Handler{"BackHome", &VexoSdkScript::BackHome, nullptr},
    Handler{"commercialBreak", &VexoSdkScript::commercialBreak, nullptr},
    Handler{"commercialBreakModes", &VexoSdkScript::commercialBreakModes, nullptr},
    Handler{"commercialBreakComplete", &VexoSdkScript::commercialBreakComplete, nullptr},
    Handler{"rewardedBreakShake", &VexoSdkScript::rewardedBreakShake, nullptr},
    Handler{"rewardedBreakShakeComplete", nullptr, &VexoSdkScript::rewardedBreakShakeComplete},
    Handler{"rewardedBreakRevive", &VexoSdkScript::rewardedBreakRevive, nullptr},
    Handler{"rewardedBreakReviveComplete", nullptr, &VexoSdkScript::rewardedBreakReviveComplete},
};

const Handler* FindHandler(std::string_view name) {
  for (const Handler& h : kHandlers)
    if (name == h.name) return &h;
  return nullptr;
}

}  // namespace

void VexoSdkScript::Awake() { engine::ClaimInstance(Instance, this); }

// Once a run: the bridge outlives every scene load after this.
void VexoSdkScript::Start() {
  if (portalEdition) ModesManager::StoreMode(kPortalStartMode);
  engine::Scenes().DontDestroyOnLoad(gameObject());
}

void VexoSdkScript::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void VexoSdkScript::GameStart() { interstitialOn = true; }

void VexoSdkScript::GameOver() {}

void VexoSdkScript::BackHome() { interstitialOn = false; }

// Only the first break after a match starts mutes the game.
void VexoSdkScript::commercialBreak() {
  if (!interstitialOn) return;
  Mute();
  interstitialOn = false;
}

// Mutes whatever interstitialOn says and leaves it unchanged, so this break does not use up the
// one commercialBreak may take.
void VexoSdkScript::commercialBreakModes() { Mute(); }

void VexoSdkScript::commercialBreakComplete() {
  Unmute();
  engine::Log::Info("Commercial break finished");
}

void VexoSdkScript::rewardedBreakShake() { Mute(); }

void VexoSdkScript::rewardedBreakShakeComplete(bool withReward) {
  // Comes before the match lookup, so the sound returns even when there is no match to reward.
  Unmute();
  GameManager* match = GameManager::instance;
  if (!match) return;
  if (withReward) match->SetRewardedShake();
  else match->NoShake();
}

void VexoSdkScript::rewardedBreakRevive() { Mute(); }

void VexoSdkScript::rewardedBreakReviveComplete(bool withReward) {
  Unmute();
  GameManager* match = GameManager::instance;
  if (!match) return;
  if (withReward) match->SetReviveStateOn();
  else match->NoRevive();
}

// Switched-off channels stay muted: the audio switches decide what a break may touch.
void VexoSdkScript::Mute() {
  if (AudioOnOff::Instance) AudioOnOff::Instance->MuteAllMusic();
}

void VexoSdkScript::Unmute() {
  if (AudioOnOff::Instance) AudioOnOff::Instance->UnMuteAllMusic();
}

std::vector<std::string> VexoSdkScript::HandlerNames() {
  std::vector<std::string> names;
  for (const Handler& h : kHandlers) names.emplace_back(h.name);
  return names;
}

// Checks without calling, and needs no Instance. rewardedBreakShakeComplete without a flag is
// refused, and so is GameStart with one. A flag of false still counts as given, since the test is
// whether the optional holds a value.
std::string VexoSdkScript::CheckCall(std::string_view handler, std::optional<bool> withReward) {
  const Handler* h = FindHandler(handler);
  if (!h) return fmt::format("there is no portal handler '{}'", handler);
  if (h->rewarded && !withReward) return fmt::format("{} needs the reward flag, true or false", handler);
  if (!h->rewarded && withReward) return fmt::format("{} takes no reward flag", handler);
  return {};
}

std::string VexoSdkScript::Call(std::string_view handler, std::optional<bool> withReward) {
  if (std::string why = CheckCall(handler, withReward); !why.empty()) return why;
  if (!Instance) return "the portal bridge is not in the scene";
  const Handler* h = FindHandler(handler);
  // CheckCall has passed, so h is not null and withReward holds a value whenever rewarded is set.
  if (h->rewarded) (Instance->*h->rewarded)(*withReward);
  else (Instance->*h->plain)();
  return {};
}

}  // namespace game
