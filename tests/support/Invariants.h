#pragma once
// Checks that hold for every board after every action; shared by tests and fuzzers.

#include "engine/UBoard.h"

#include <string>

// An empty text when every invariant holds, otherwise what is broken:
// links symmetric, at most four per point and in range; history slots 0 to
// max(Current, RedoLimit) own complete positions; no stone beyond the board;
// stones on the board plus captives equal the stones placed along the line of play;
// counting territory leaves the board unchanged.
std::string CheckInvariants(const TBoard& Board);

// An empty text when no group of the current position is without a liberty.
std::string CheckEveryGroupBreathes(const TBoard& Board);
