#pragma once
// Where Black's handicap stones go. On the rectangles of the usual sizes they stand on the
// usual star points; on every other board, and where the star points run out, they are
// spread over the board's graph: farthest-point placement by graph distance, starting from
// the centre outwards, kept off the edge where the board has room, never two side by side.

#include "engine/UGameTerms.h"
#include "shapes/UKinds.h"

#include <cstdint>
#include <vector>

// The points of Count handicap stones (MinHandicap to MaxHandicap) on Board, a built board;
// the same board always gets the same points, in the same order. Empty when the board has no
// room for that many stones without two of them side by side.
std::vector<std::int32_t> HandicapPoints(const TBoard& Board, std::int32_t Count);

// The star points alone: the points GTP's fixed_handicap names on a Normal board of
// Columns x Rows, as (column, row from the top) from 1; empty where its table has no
// placement of Count stones (sides under 7 or over 25, more than four stones unless both
// sides are odd, more than four on a side of 7).
struct TStarPoint {
    std::int32_t Column = 0, Row = 0;
};
std::vector<TStarPoint> StarPoints(std::int32_t Columns, std::int32_t Rows, std::int32_t Count);

// The farthest-point placement alone, on any board; empty as HandicapPoints.
std::vector<std::int32_t> SpreadPoints(const TBoard& Board, std::int32_t Count);
