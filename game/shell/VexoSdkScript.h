#pragma once
// The bridge to a web portal's page script: around the portal's commercial and rewarded breaks it
// mutes the game, and a rewarded break that ends with a reward grants the shake or the revive the
// player asked for. The page calls the handlers by name (Call); so does a scenario script.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class VexoSdkScript : public engine::Behaviour<VexoSdkScript> {
 public:
  static inline VexoSdkScript* Instance = nullptr;
  // The portal edition starts every run in this mode.
  static constexpr int kPortalStartMode = 5;

  // Set for the portal edition (content or command line); other editions keep the start mode.
  bool portalEdition = false;
  // A commercial break may mute the game: set when a match starts, cleared on going home and after
  // one break.
  bool interstitialOn = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void GameStart();
  void GameOver();
  void BackHome();
  void commercialBreak();
  void commercialBreakModes();
  void commercialBreakComplete();
  void rewardedBreakShake();
  void rewardedBreakShakeComplete(bool withReward);
  void rewardedBreakRevive();
  void rewardedBreakReviveComplete(bool withReward);

  // The handlers' names, as the page calls them.
  static std::vector<std::string> HandlerNames();
  // Why `handler` with `withReward` is not a call the bridge takes (an unknown name, a reward flag
  // missing or given where none is taken); empty when it is.
  static std::string CheckCall(std::string_view handler, std::optional<bool> withReward);
  // Runs the handler on the live bridge; returns why it did not run, empty when it did.
  static std::string Call(std::string_view handler, std::optional<bool> withReward);

 private:
  static void Mute();
  static void Unmute();
};

}  // namespace game
