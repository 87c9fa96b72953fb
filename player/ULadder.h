#pragma once
// Ladders: whether a group in atari that runs out is chased into capture, one atari after
// another. Read on copies of the playout board, on any graph.

#include "player/UPlayoutBoard.h"

// Whether the side to move's group on P, in atari, is lost however it runs: extending to its
// liberty leaves two liberties at most, and some atari of the enemy's leaves it in atari again
// with no enemy stone beside it in atari to take, until it is taken. Requires P's group to be
// the side to move's and in atari.
bool Laddered(const TPlayoutBoard& Board, std::int32_t P);

// Whether the side to move's stone on P would put an enemy group beside it in atari that then
// cannot escape by running (a ladder or a plain capture). Requires P legal for the side to move.
bool LadderAtari(const TPlayoutBoard& Board, std::int32_t P);
