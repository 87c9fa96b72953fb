#pragma once
// GTP vertices on any board: letters and numbers on lattice boards of up to 25 x 25 (column A
// at the left, I skipped, row 1 at the bottom), and "#" with the point's number everywhere.

#include "engine/UBoard.h"
#include "player/UPlayer.h"

#include <cstdint>
#include <string>
#include <string_view>

constexpr std::int32_t MaxLetterSide = 25; // A to Z without I

// Whether the board's points are written as letter and number.
bool HasLatticeVertices(const TBoard& Board);

// The vertex of point P, or "pass" for NoPoint and "resign" for ResignMove.
std::string VertexName(const TBoard& Board, std::int32_t P);

// The point a vertex names, or NoPoint; case does not matter. False for text that names no
// point of this board.
bool ParseVertex(const TBoard& Board, std::string_view Text, std::int32_t& P);

// The column letter of lattice column C in 1..25.
char ColumnLetter(std::int32_t C);
