#pragma once
// TSquare: the ordinary go board, with no joined edges and star points on square boards.

#include "flat/URect.h"

class TSquare : public TRect {
public:
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    using TRect::TRect;

    // Each point to its right and lower lattice neighbour: neighbour lists come out as
    // left, above, right, below.
    void LinkPoints() override;
    // The grid, then the star points.
    void DrawLines(TImage& Image) override;
    // Square boards of side 6 or more only; leaves a solid black brush.
    virtual void DrawStarPoints(TImage& Image);
};
