#pragma once
// TKlein: a torus with a half-twist across its left-right seam; top and bottom are
// joined plainly.

#include "flat/UTorus.h"

class TKlein : public TTorus {
public:
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    using TTorus::TTorus;

    void Build() override;
    // Columns an odd number of board widths away are read with their rows mirrored.
    std::int32_t PointIndex(std::int32_t C, std::int32_t R) const override;
};
