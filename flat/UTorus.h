#pragma once
// TTorus: a cylinder whose top edge is joined to its bottom as well.

#include "flat/UCylinder.h"

class TTorus : public TCylinder {
public:
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    using TCylinder::TCylinder;

    void Build() override;
    // The cylinder's links, with the last row linked to the first.
    void LinkPoints() override;
    // The background covers the whole image.
    void ComputeExtent() override;
    // The cylinder's drawing, then a stub from each end of every column.
    void DrawLines(TImage& Image) override;
    // The cylinder's stones and ghosts, then each column's end stones repeated beyond the
    // other end; none beyond the corners.
    void DrawStones(TImage& Image, bool Mono, bool WithNumbers) override;
};
