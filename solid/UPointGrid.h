#pragma once
// TPointGrid: the points of a board filed in cubic cells, so that the points near a place
// are found without testing every point. Used while the solid boards are built.

#include "engine/UBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class TPointGrid {
public:
    // Files points 0 to PointCount - 1 of Board by their Location. A Reach that is not
    // positive puts every point in one cell.
    TPointGrid(const TBoard& Board, double Reach);

    // Calls Visit(j) for every filed point j that may lie closer than Reach to Location,
    // in no particular order; a few farther ones are visited too. Points whose coordinates
    // are not finite are never filed, and a place that is not finite finds nothing: neither
    // is ever closer than Reach to anything.
    template <class F> void ForNear(const TVector3& Location, F&& Visit) const;

    // The distance of two places, worked out exactly as VecDistance does, but inline: the
    // searches measure tens of thousands of pairs.
    static double Distance(const TVector3& A, const TVector3& B) {
        const double dx = A.x - B.x, dy = A.y - B.y, dz = A.z - B.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

private:
    // Edges are at least 1.5 * Reach: two coordinates less than Reach apart then fall in
    // the same or adjacent cells even after the rounding of the cell arithmetic.
    double Cell = 1;
    TVector3 Low;
    std::int64_t CellsX = 1, CellsY = 1, CellsZ = 1;
    std::vector<std::int32_t> CellStart; // points of cell c: CellPoints[CellStart[c] ..]
    std::vector<std::int32_t> CellPoints;

    static bool Finite(const TVector3& P) {
        return std::isfinite(P.x) && std::isfinite(P.y) && std::isfinite(P.z);
    }
    static std::int64_t Slot(double Coordinate, double Low, double Cell, std::int64_t Count) {
        const double at = std::floor((Coordinate - Low) / Cell);
        if (!(at > 0)) // also when the quotient is not a number
            return 0;
        return at < static_cast<double>(Count - 1) ? static_cast<std::int64_t>(at) : Count - 1;
    }
    std::int64_t CellOf(std::int64_t X, std::int64_t Y, std::int64_t Z) const {
        return (Z * CellsY + Y) * CellsX + X;
    }
};

template <class F> void TPointGrid::ForNear(const TVector3& Location, F&& Visit) const {
    if (!Finite(Location))
        return;
    const std::int64_t x = Slot(Location.x, Low.x, Cell, CellsX);
    const std::int64_t y = Slot(Location.y, Low.y, Cell, CellsY);
    const std::int64_t z = Slot(Location.z, Low.z, Cell, CellsZ);
    const std::int64_t left = std::max<std::int64_t>(x - 1, 0), right = std::min(x + 1, CellsX - 1);
    for (std::int64_t cz = std::max<std::int64_t>(z - 1, 0); cz <= std::min(z + 1, CellsZ - 1);
         ++cz)
        for (std::int64_t cy = std::max<std::int64_t>(y - 1, 0); cy <= std::min(y + 1, CellsY - 1);
             ++cy) {
            // The cells of one row lie side by side, so their points form one run.
            const std::int32_t first = CellStart[static_cast<std::size_t>(CellOf(left, cy, cz))];
            const std::int32_t last =
                CellStart[static_cast<std::size_t>(CellOf(right, cy, cz) + 1)];
            for (std::int32_t k = first; k < last; ++k)
                Visit(CellPoints[static_cast<std::size_t>(k)]);
        }
}
