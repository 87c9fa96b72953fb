#include "solid/UPointGrid.h"

#include <limits>

namespace {
// Keeps the cell table near the number of points even for a tiny Reach.
std::int64_t CellBudget(std::int32_t Count) {
    return 64 + 8 * static_cast<std::int64_t>(Count);
}
} // namespace

TPointGrid::TPointGrid(const TBoard& Board, double Reach)
    : Cell(Reach > 0 ? 1.5 * Reach : std::numeric_limits<double>::infinity()) {
    const std::int32_t count = std::max(Board.PointCount, 0);
    constexpr double huge = std::numeric_limits<double>::max();
    Low = Vector(huge, huge, huge);
    TVector3 high = Vector(-huge, -huge, -huge);
    for (std::int32_t i = 0; i < count; ++i) {
        const TVector3& p = Board.Points[static_cast<std::size_t>(i)].Location;
        if (!Finite(p))
            continue;
        Low = Vector(std::min(Low.x, p.x), std::min(Low.y, p.y), std::min(Low.z, p.z));
        high = Vector(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    if (Low.x > high.x) // nothing to file
        Low = high = Vector(0, 0, 0);

    // Widening the cells never loses a near pair, so the budget may freely widen them.
    const auto along = [&](double Extent) {
        const double cells = std::floor(Extent / Cell) + 1;
        return std::isfinite(cells) ? cells : 1.0; // infinite cells: one holds everything
    };
    while (!(along(high.x - Low.x) * along(high.y - Low.y) * along(high.z - Low.z) <=
             static_cast<double>(CellBudget(count))))
        Cell *= 2;
    CellsX = static_cast<std::int64_t>(along(high.x - Low.x));
    CellsY = static_cast<std::int64_t>(along(high.y - Low.y));
    CellsZ = static_cast<std::int64_t>(along(high.z - Low.z));

    // Counting sort by cell; points stay in index order within a cell.
    std::vector<std::int64_t> cellOf(static_cast<std::size_t>(count), -1);
    CellStart.assign(static_cast<std::size_t>(CellsX * CellsY * CellsZ + 1), 0);
    for (std::int32_t i = 0; i < count; ++i) {
        const TVector3& p = Board.Points[static_cast<std::size_t>(i)].Location;
        if (!Finite(p))
            continue;
        const std::int64_t c =
            CellOf(Slot(p.x, Low.x, Cell, CellsX), Slot(p.y, Low.y, Cell, CellsY),
                   Slot(p.z, Low.z, Cell, CellsZ));
        cellOf[static_cast<std::size_t>(i)] = c;
        ++CellStart[static_cast<std::size_t>(c + 1)];
    }
    for (std::size_t c = 1; c < CellStart.size(); ++c)
        CellStart[c] += CellStart[c - 1];
    CellPoints.resize(static_cast<std::size_t>(CellStart.back()));
    std::vector<std::int32_t> fill(CellStart.begin(), CellStart.end() - 1);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t c = cellOf[static_cast<std::size_t>(i)];
        if (c >= 0)
            CellPoints[static_cast<std::size_t>(fill[static_cast<std::size_t>(c)]++)] = i;
    }
}
