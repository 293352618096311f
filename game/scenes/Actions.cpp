/*
 * Turns action names held as text into calls on game objects. BuildActions fills one registry, in
 * which a name maps to a handler that tests its string arguments first and, when told to run,
 * finds its target and calls it. Invoke and Check use the same handlers with a different run flag,
 * so a check and a real call judge arguments by the same code. Targets come from a class's
 * instance pointer, from a search of the scene, or from a plain function for the replay. The
 * parsers at the end convert argument words for Bind and supply the wording of its errors.
 */
#include "game/scenes/Actions.h"

#include <cmath>

#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/custom/BuildYourOwnManager1.h"
#include "game/economy/CoinReward.h"
#include "game/economy/ModesManager.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"
#include "game/shell/AchievementUIManager.h"
#include "game/shell/Events.h"
#include "game/shell/MainMenu.h"
#include "game/shell/PauseMenu.h"
#include "game/shell/BestMatchEntry.h"
#include "game/shell/DailyChallenge.h"
#include "game/shell/UIManager.h"
#include "game/sound/AudioOnOff.h"
#include "game/sound/HapticManager.h"
#include "game/sound/SettingsManager.h"
#include "game/tasks/Coin.h"
#include "game/world/BaseManager.h"
#include "game/world/ButtonsManager.h"
#include "game/world/PrefabManager.h"

namespace game {

// Assigning through the index means a second registration under the same name silently replaces
// the first.
void ActionRegistry::Register(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }

bool ActionRegistry::Invoke(std::string_view name, const std::vector<std::string>& args, std::string& error) const {
  // The map's transparent comparator lets the view be looked up without building a string first.
  auto it = handlers_.find(name);
  if (it == handlers_.end()) {
    error = "unknown action '" + std::string(name) + "'";
    return false;
  }
  // The handler's text overwrites whatever the caller had in error, so a successful call leaves it
  // empty. True means the method was called, not that it achieved anything: the bound methods
  // return void and cannot report back.
  error = it->second(args, true);
  return error.empty();
}

// Needs no live target, because handlers return before looking for one when run is false. A
// control can therefore be checked before the objects it acts on exist, and an action that passes
// here can still fail in Invoke for want of an instance.
std::string ActionRegistry::Check(std::string_view name, const std::vector<std::string>& args) const {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) return "unknown action '" + std::string(name) + "'";
  return it->second(args, false);
}

bool ActionRegistry::Has(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

// The names come out in sorted order, since the map keeps its keys sorted.
std::vector<std::string> ActionRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& [name, handler] : handlers_) names.push_back(name);
  return names;
}

namespace {
// Coin has no instance of its own: its operations go to the first one in the scene.
void BindCoin(ActionRegistry& r, const std::string& method, void (Coin::*operation)()) {
  std::string name = "Coin." + method;
  // The name and the method pointer are captured by value because the handler outlives this call.
  // A reference to the local name would dangle by the time an error message needed it.
  r.Register(name, [name, operation](const std::vector<std::string>& args, bool run) -> std::string {
    if (!args.empty()) return name + " takes 0 argument(s), not " + std::to_string(args.size());
    if (!run) return {};
    // Searched again on each run, so no pointer to a coin is kept between calls and a destroyed
    // one cannot be reached through the handler.
    std::vector<Coin*> coins = engine::FindObjectsOfType<Coin>();
    if (coins.empty()) return name + ": there is no live instance in the scene";
    (coins.front()->*operation)();
    return {};
  });
}

// The scene holds several coin rewards: a control names the one it asks by its object's name.
void BindCoinReward(ActionRegistry& r, const std::string& method, void (CoinReward::*operation)()) {
  std::string name = "CoinReward." + method;
  r.Register(name, [name, operation](const std::vector<std::string>& args, bool run) -> std::string {
    if (args.size() != 1) return name + " takes 1 argument(s), not " + std::to_string(args.size());
    // A check stops here, so it accepts any single word. Whether a reward of that name exists
    // comes out when the action runs.
    if (!run) return {};
    for (CoinReward* reward : engine::FindObjectsOfType<CoinReward>())
      if (reward->gameObject()->name == args[0]) {
        (reward->*operation)();
        // Leaving at the first match means that if two rewards share an object name, one of them
        // is asked and the other is left alone.
        return {};
      }
    return name + ": no coin reward named " + args[0] + " is shown";
  });
}

// Bind keeps a reference to the instance pointer itself, not its current value, so this list can
// be built while the pointers are still null and later follows each change of instance. Pass the
// class's own pointer, never a local copy, which would dangle. The class is deduced from both the
// pointer and the method, so the method must be declared in that very class, return void and not
// be const.
ActionRegistry BuildActions() {
  ActionRegistry r;
  // The cast selects the form without parameters, so that Bind can deduce an empty argument list
  // even if the name is overloaded.
  r.Bind("GameManager.SetGameState", GameManager::instance, static_cast<void (GameManager::*)()>(&GameManager::SetGameState));
  r.Bind("GameManager.SetGameoverState", GameManager::instance, &GameManager::SetGameoverState);
  r.Bind("GameManager.SetReviveStateOn", GameManager::instance, &GameManager::SetReviveStateOn);
  r.Bind("GameManager.SetReviveState", GameManager::instance, &GameManager::SetReviveState);
  r.Bind("GameManager.NoRevive", GameManager::instance, &GameManager::NoRevive);
  r.Bind("GameManager.SetShake", GameManager::instance, &GameManager::SetShake);
  r.Bind("GameManager.SetShakeOff", GameManager::instance, &GameManager::SetShakeOff);
  r.Bind("GameManager.NoShake", GameManager::instance, &GameManager::NoShake);
  r.Bind("GameManager.SetHummer", GameManager::instance, &GameManager::SetHummer);
  r.Bind("GameManager.NoHummer", GameManager::instance, &GameManager::NoHummer);
  r.Bind("FruitManager.BlockInputEnter", FruitManager::Instance, &FruitManager::BlockInputEnter);
  r.Bind("FruitManager.BlockInputExit", FruitManager::Instance, &FruitManager::BlockInputExit);
  r.Bind("FruitManager.BackHome", FruitManager::Instance, &FruitManager::BackHome);
  // Takes an argument from the control: the custom panel's play button passes its mode number as
  // text, and Bind converts it to the method's parameter type.
  r.Bind("ModesManager.SelectMode", ModesManager::Instance, &ModesManager::SelectMode);
  r.Bind("BuildYourOwnManager1.EnterCustomMode", BuildYourOwnManager1::Instance, &BuildYourOwnManager1::EnterCustomMode);
  r.Bind("BuildYourOwnManager1.ExitCustomMenu", BuildYourOwnManager1::Instance, &BuildYourOwnManager1::ExitCustomMenu);
  r.Bind("BuildYourOwnManager1.ExitCustomMenuFromModes", BuildYourOwnManager1::Instance,
         &BuildYourOwnManager1::ExitCustomMenuFromModes);
  r.Bind("BuildYourOwnManager1.ExitSelectMenu", BuildYourOwnManager1::Instance, &BuildYourOwnManager1::ExitSelectMenu);
  r.Bind("BuildYourOwnManager1.ToggleSelectMenu", BuildYourOwnManager1::Instance, &BuildYourOwnManager1::ToggleSelectMenu);
  r.Bind("BuildYourOwnManager.ChooseWobbin", BuildYourOwnManager::Instance, &BuildYourOwnManager::ChooseWobbin);
  r.Bind("BuildYourOwnManager.EnterCustomMode", BuildYourOwnManager::Instance, &BuildYourOwnManager::EnterCustomMode);
  // The custom panel's Back button holds this name as a plain string. A rename made just here
  // still compiles, but the lookup then answers with an unknown action; the same goes for the
  // other names that controls use.
  r.Bind("BuildYourOwnManager.ExitCustomMenu", BuildYourOwnManager::Instance, &BuildYourOwnManager::ExitCustomMenu);
  r.Bind("BuildYourOwnManager.ToggleSelectMenu", BuildYourOwnManager::Instance, &BuildYourOwnManager::ToggleSelectMenu);
  r.Bind("BuildYourOwnManager.ExitSelectMenu", BuildYourOwnManager::Instance, &BuildYourOwnManager::ExitSelectMenu);
  r.Bind("MergeManager.NoMoreReward", MergeManager::Instance, &MergeManager::NoMoreReward);
  r.Bind("MergeManager.NoMoreRewardPuzzle", MergeManager::Instance, &MergeManager::NoMoreRewardPuzzle);
  r.Bind("UIManager.PlayButtonCallback", UIManager::Instance, &UIManager::PlayButtonCallback);
  r.Bind("DailyChallenge.Play", DailyChallenge::Instance, &DailyChallenge::Play);
  r.Bind("BestMatchEntry.Watch", BestMatchEntry::Instance, &BestMatchEntry::Watch);
  r.Bind("UIManager.PlayReviveCallback", UIManager::Instance, &UIManager::PlayReviveCallback);
  r.Bind("UIManager.ShakeCallback", UIManager::Instance, &UIManager::ShakeCallback);
  r.Bind("UIManager.HummerCallback", UIManager::Instance, &UIManager::HummerCallback);
  r.Bind("UIManager.ResetConsent", UIManager::Instance, &UIManager::ResetConsent);
  r.Bind("UIManager.NextButtonCallback", UIManager::Instance, &UIManager::NextButtonCallback);
  r.Bind("UIManager.BackHome", UIManager::Instance, &UIManager::BackHome);
  r.Bind("UIManager.PrivacyPolicyButton", UIManager::Instance, &UIManager::PrivacyPolicyButton);
  r.Bind("UIManager.ShowLeaderBoard", UIManager::Instance, &UIManager::ShowLeaderBoard);
  r.Bind("UIManager.PlayTovlets", UIManager::Instance, &UIManager::PlayTovlets);
  r.Bind("UIManager.OpenPanelButton", UIManager::Instance, &UIManager::OpenPanelButton);
  r.Bind("UIManager.OpenOverLayPannelButton", UIManager::Instance, &UIManager::OpenOverLayPannelButton);
  r.Bind("UIManager.OpenCloseCustomMenu", UIManager::Instance, &UIManager::OpenCloseCustomMenu);
  r.Bind("UIManager.OpenCloseDailyTasks", UIManager::Instance, &UIManager::OpenCloseDailyTasks);
  r.Bind("AchievementUIManager.ToggleAchievementPanelOn", AchievementUIManager::Instance,
         &AchievementUIManager::ToggleAchievementPanelOn);
  r.Bind("AchievementUIManager.ToggleAchievementPanelOff", AchievementUIManager::Instance,
         &AchievementUIManager::ToggleAchievementPanelOff);
  r.Bind("MainMenu.BuilWorld", MainMenu::Instance, &MainMenu::BuilWorld);
  r.Bind("PauseMenu.Pause", PauseMenu::Instance, &PauseMenu::Pause);
  r.Bind("PauseMenu.Resume", PauseMenu::Instance, &PauseMenu::Resume);
  r.Bind("PauseMenu.Home", PauseMenu::Instance, &PauseMenu::Home);
  r.Bind("PauseMenu.OpenSettings", PauseMenu::Instance, &PauseMenu::OpenSettings);
  r.Bind("PauseMenu.CloseSettings", PauseMenu::Instance, &PauseMenu::CloseSettings);
  r.Bind("AudioOnOff.SoundButtonClickked", AudioOnOff::Instance, &AudioOnOff::SoundButtonClickked);
  r.Bind("AudioOnOff.MusicButtonClickked", AudioOnOff::Instance, &AudioOnOff::MusicButtonClickked);
  r.Bind("HapticManager.HaptiButtonClicked", HapticManager::Instance, &HapticManager::HaptiButtonClicked);
  r.Bind("SettingsManager.ResetProgressButtonCallback", SettingsManager::Instance,
         &SettingsManager::ResetProgressButtonCallback);
  r.Bind("SettingsManager.ResetProgressYes", SettingsManager::Instance, &SettingsManager::ResetProgressYes);
  r.Bind("SettingsManager.ResetProgressNo", SettingsManager::Instance, &SettingsManager::ResetProgressNo);
  // The helper adds the class prefix, so this one is registered as "Coin.PlayAny".
  BindCoin(r, "PlayAny", &Coin::PlayAny);
  BindCoin(r, "PlayCroco", &Coin::PlayCroco);
  BindCoin(r, "PlayMuscle", &Coin::PlayMuscle);
  BindCoin(r, "Points", &Coin::Points);
  BindCoin(r, "PointsCroco", &Coin::PointsCroco);
  BindCoin(r, "PointsMuscle", &Coin::PointsMuscle);
  BindCoin(r, "GetOranges", &Coin::GetOranges);
  BindCoin(r, "UseMix", &Coin::UseMix);
  BindCoin(r, "UseRevive", &Coin::UseRevive);
  BindCoin(r, "UnlockArea", &Coin::UnlockArea);
  BindCoin(r, "CompleteAchievement", &Coin::CompleteAchievement);
  BindCoin(r, "GetCroco", &Coin::GetCroco);
  BindCoin(r, "GetMuscle", &Coin::GetMuscle);
  BindCoin(r, "DoubleCrocs", &Coin::DoubleCrocs);
  BindCoin(r, "DoubleMuscles", &Coin::DoubleMuscles);
  BindCoin(r, "ResetCoin", &Coin::ResetCoin);
  // Unlike the coin actions above, this one needs one argument, the name of the reward's object.
  BindCoinReward(r, "RewardCoinsButton", &CoinReward::RewardCoinsButton);
  r.Bind("BaseManager.BuilWorld", BaseManager::Instance, &BaseManager::BuilWorld);
  r.Bind("PrefabManager.SpawnNextPrefab", PrefabManager::Instance, &PrefabManager::SpawnNextPrefab);
  r.Bind("PrefabManager.SpawnPreviousPrefab", PrefabManager::Instance, &PrefabManager::SpawnPreviousPrefab);
  r.Bind("ButtonsManager.AddPoints", ButtonsManager::Instance, &ButtonsManager::AddPoints);
  r.Bind("ButtonsManager.RevealButtonOn", ButtonsManager::Instance, &ButtonsManager::RevealButtonOn);
  r.Bind("ButtonsManager.RevealButtonOff", ButtonsManager::Instance, &ButtonsManager::RevealButtonOff);
  r.Bind("ButtonsManager.BackToGame", ButtonsManager::Instance, &ButtonsManager::BackToGame);
  // There is no instance to bind here, so the handler is written by hand and must keep the same
  // contract: test the argument count first, act only when run is true, and return empty text on
  // success.
  r.Register("Events.ReplayGame", [](const std::vector<std::string>& args, bool run) -> std::string {
    if (!args.empty()) return "Events.ReplayGame takes 0 argument(s), not " + std::to_string(args.size());
    if (run) Events::ReplayGame();
    return {};
  });
  return r;
}
}  // namespace

// The registry is built on the first call and shared from then on. It is handed out as const, so
// new actions have to be added in BuildActions.
const ActionRegistry& Actions() {
  static const ActionRegistry registry = BuildActions();
  return registry;
}

namespace detail {
bool ParseActionArg(const std::string& word, int& out) {
  // Parsing stops at the first character that does not belong to the number, hence the test that
  // it reached the end: "12" passes, while "12a" stops at the "a" and fails. An empty word, a
  // leading space or plus sign, and a value too large for int fail as well.
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && p == word.data() + word.size();
}
bool ParseActionArg(const std::string& word, float& out) {
  // The finite test turns away infinities and NaN, and runs only after a successful parse.
  return engine::ParseWholeFloat(word, out) && std::isfinite(out);
}
bool ParseActionArg(const std::string& word, bool& out) {
  // The match is exact and case-sensitive, so "True" or "yes" is refused and out keeps its old
  // value.
  if (word == "true" || word == "1") out = true;
  else if (word == "false" || word == "0") out = false;
  else return false;
  return true;
}
bool ParseActionArg(const std::string& word, std::string& out) {
  // Any word fits, even an empty one, so a text argument can fail on the count but not on its
  // type.
  out = word;
  return true;
}
// The pointer serves only to choose the overload by parameter type and is not read. The text
// completes Bind's message, as in "argument 1 'abc' is not a whole number".
const char* ActionArgName(int*) { return "a whole number"; }
const char* ActionArgName(float*) { return "a finite number"; }
const char* ActionArgName(bool*) { return "true or false"; }
const char* ActionArgName(std::string*) { return "a word"; }
}  // namespace detail

}  // namespace game
