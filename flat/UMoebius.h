#pragma once
// TMoebius: a cylinder whose left and right edges are joined upside-down. Only the
// addressing changes; links, drawing and scrolling pick the half-twist up through it.

#include "flat/UCylinder.h"

class TMoebius : public TCylinder {
public:
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    using TCylinder::TCylinder;

    void Build() override;
    // Columns an odd number of board widths away are read with their rows mirrored.
    std::int32_t PointIndex(std::int32_t C, std::int32_t R) const override;
};

// The row that (C, R) reads on a board with a half-twist across its left-right seam:
// R itself, or Rows + 1 - R for a column an odd number of widths beyond the seam.
std::int32_t TwistedRow(std::int32_t C, std::int32_t R, std::int32_t Columns, std::int32_t Rows);
