#pragma once

#include <string>

enum class GameState : int { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

// The enum's name, or its number when it has none.
std::string ToString(GameState state);
