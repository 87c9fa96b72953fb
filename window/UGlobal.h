#pragma once
// What the window and the drawing share: the picture files and the player choice's stones.
// The pictures themselves are Bitmaps.

#include "engine/UBoard.h"

#include <array>
#include <memory>

inline constexpr std::array<const char*, 3> BitmapFiles = {"board256.bmp", "black256.bmp",
                                                           "white256.bmp"};

// The side to move for each item of the player choice: Black, White, Kill.
inline constexpr std::array<TStone, 3> PlayerStones = {TStone::Black, TStone::White, TStone::Empty};
