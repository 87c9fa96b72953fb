/*
 * Turns the octagon's lattice through 45 degrees. TOctagon::Build calls the virtual BuildPoints
 * and its background calls the virtual CornerPoint, so both must apply the same transform or the
 * outline would part from the points.
 */
#include "flat/UDiamond.h"

#include "shapes/UKinds.h"

#include <string>

void TDiamond::Build() {
    TOctagon::Build();
    Description = "Grid rotated 45 degrees, diagonal axes of length " + std::to_string(Width) + ".";
}

void TDiamond::BuildPoints() {
    TOctagon::BuildPoints();
    // Turning with a mirror is harmless: the shape is symmetric.
    const double f = Shrink();
    for (std::int32_t i = 0; i < PointCount; ++i) {
        TBoardPoint& p = Points[static_cast<std::size_t>(i)];
        // Each new coordinate needs both old ones, so they are copied before being overwritten.
        const double x = p.Location.x, y = p.Location.y;
        p.Location.x = f * (x + y);
        p.Location.y = f * (x - y);
        const double u = p.U, v = p.V;
        p.U = f * (u + v);
        p.V = f * (u - v);
    }
}

TPoint TDiamond::CornerPoint(std::int32_t P, double DX, double DY) const {
    const double f = Shrink();
    // At Width 10 the factor is 0.85: (-20, 0) becomes (-17, -17).
    return TOctagon::CornerPoint(P, f * (DX + DY), f * (DX - DY));
}

bool TDiamond::ShapeOf(TKind& Kind, TBoardSize& Size) const {
    Kind = KindDiamond;
    Size.Width = Width;
    Size.Cut = Cut;
    return true;
}
