#pragma once
// Types every part of the game shares.

namespace game {

// The size of a piece, smallest to largest.
enum class FruitType { Unu, Doi, Trei, Patru, Cinci, Sase, Sapte, Opt, Noua, Zece, Unspe, Doispe, Treispe };
inline constexpr int kFruitTypeCount = 13;

enum class GameState { Menu = 0, Game = 1, Gameover = 2, Settings = 3, Revive = 4 };

enum class UIPanels {
  MainMenu = 0, Game = 1, Failed = 2, GameOver = 3, Settings = 4, Modes = 5,
  Store = 6, Pause = 7, Custom = 8, Tasks = 9, Sale = 10
};
inline constexpr int kUIPanelsCount = 11;

const char* ToString(FruitType type);
const char* ToString(GameState state);
const char* ToString(UIPanels panel);

}  // namespace game
