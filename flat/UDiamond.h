#pragma once
// TDiamond: the octagon with the largest cut, a diamond of lattice points turned through
// 45 degrees so that it stands as an upright square with diagonal grid lines.

#include "flat/UOctagon.h"

class TDiamond : public TOctagon {
public:
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    // Requires Size in 2..100.
    explicit TDiamond(std::int32_t Size) : TOctagon(Size, (Size - 1) / 2) {}

    void Build() override;

    // The octagon's offsets turned and shrunk with the points.
    TPoint CornerPoint(std::int32_t P, double DX, double DY) const override;
    // The octagon's points, then turned through 45 degrees.
    void BuildPoints() override;

private:
    double Shrink() const { return 1 - 1.5 / Width; }
};
