#pragma once
// The 3 x 3 shapes that playouts and priors prefer: hane, cuts and the diagonal attachment,
// matched on the ring of eight around an empty point, in every turn, mirror and colouring.

#include "player/UPlayoutBoard.h"

// Whether the ring around P (which must have one, see TGraph::Ring) shows a good shape.
bool GoodShape(const TPlayoutBoard& Board, std::int32_t P);
