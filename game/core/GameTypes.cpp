/*
 * Gives the shared enums fixed names, with "?" for a value outside the enum.
 */
#include "game/core/GameTypes.h"

#include <array>
#include <cstddef>

namespace game {

const char* ToString(FruitType type) {
  // Indexed by the enum's number, so the names must stay in the enum's order; a count raised
  // without a name would leave a null pointer here.
  static constexpr std::array<const char*, kFruitTypeCount> names{
      "Unu", "Doi", "Trei", "Patru", "Cinci", "Sase", "Sapte", "Opt", "Noua", "Zece", "Unspe", "Doispe", "Treispe"};
  int i = static_cast<int>(type);
  return i >= 0 && i < kFruitTypeCount ? names[static_cast<std::size_t>(i)] : "?";
}

const char* ToString(GameState state) {
  // Having no default lets compilers warn when a new state lacks a case.
  switch (state) {
    case GameState::Menu: return "Menu";
    case GameState::Game: return "Game";
    case GameState::Gameover: return "Gameover";
    case GameState::Settings: return "Settings";
    case GameState::Revive: return "Revive";
  }
  return "?";
}

const char* ToString(UIPanels panel) {
  static constexpr std::array<const char*, kUIPanelsCount> names{
      "MainMenu", "Game", "Failed", "GameOver", "Settings", "Modes", "Store", "Pause", "Custom", "Tasks", "Sale"};
  int i = static_cast<int>(panel);
  return i >= 0 && i < kUIPanelsCount ? names[static_cast<std::size_t>(i)] : "?";
}

}  // namespace game
