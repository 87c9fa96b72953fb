#include "game/UHandicap.h"

#include "flat/URect.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace {
constexpr std::int32_t Far = std::numeric_limits<std::int32_t>::max();

// Graph distances from the sources to every point of Board; Far where none is reached.
std::vector<std::int32_t> Distances(const TBoard& Board, const std::vector<std::int32_t>& Sources) {
    std::vector<std::int32_t> distance(static_cast<std::size_t>(Board.PointCount), Far);
    std::deque<std::int32_t> queue;
    for (const std::int32_t s : Sources) {
        distance[static_cast<std::size_t>(s)] = 0;
        queue.push_back(s);
    }
    while (!queue.empty()) {
        const std::int32_t p = queue.front();
        queue.pop_front();
        const TBoardPoint& point = Board.Points[static_cast<std::size_t>(p)];
        for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
            const auto n = static_cast<std::size_t>(point.Neighbours[static_cast<std::size_t>(k)]);
            if (distance[n] == Far) {
                distance[n] = distance[static_cast<std::size_t>(p)] + 1;
                queue.push_back(static_cast<std::int32_t>(n));
            }
        }
    }
    return distance;
}

// The point deepest inside the board (farthest from any point with fewer than four
// neighbours), the one nearest the middle of all points in space among equals, then the
// lowest index.
std::int32_t CentrePoint(const TBoard& Board, const std::vector<std::int32_t>& FromEdge) {
    TVector3 middle;
    for (std::int32_t p = 0; p < Board.PointCount; ++p)
        middle = VecCombine2(middle, Board.Points[static_cast<std::size_t>(p)].Location, 1, 1);
    middle = VecCombine2(middle, middle, 1.0 / Board.PointCount, 0);
    std::int32_t best = 0;
    double bestDistance = 0;
    for (std::int32_t p = 0; p < Board.PointCount; ++p) {
        const double d = VecDistance(Board.Points[static_cast<std::size_t>(p)].Location, middle);
        const std::int32_t depth = FromEdge[static_cast<std::size_t>(p)];
        const std::int32_t bestDepth = FromEdge[static_cast<std::size_t>(best)];
        // A small tolerance, so that points equally near in exact arithmetic stay equal.
        if (p == 0 || depth > bestDepth || (depth == bestDepth && d < bestDistance - 1e-9)) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// Farthest-point placement among the points Allowed: the first stone farthest from the
// centre, each next the point farthest from every stone so far, ties to the point farther
// from the centre, then the lowest index.
std::vector<std::int32_t> Spread(const TBoard& Board, std::int32_t Count,
                                 const std::vector<bool>& Allowed,
                                 const std::vector<std::int32_t>& FromCentre) {
    std::vector<std::int32_t> stones;
    std::vector<std::int32_t> nearest(static_cast<std::size_t>(Board.PointCount), Far);
    while (static_cast<std::int32_t>(stones.size()) < Count) {
        std::int32_t best = -1;
        for (std::int32_t p = 0; p < Board.PointCount; ++p) {
            const auto i = static_cast<std::size_t>(p);
            if (!Allowed[i] || nearest[i] < 2)
                continue;
            if (best < 0 || nearest[i] > nearest[static_cast<std::size_t>(best)] ||
                (nearest[i] == nearest[static_cast<std::size_t>(best)] &&
                 FromCentre[i] > FromCentre[static_cast<std::size_t>(best)]))
                best = p;
        }
        if (best < 0)
            return {};
        stones.push_back(best);
        const std::vector<std::int32_t> fromStone = Distances(Board, {best});
        for (std::size_t i = 0; i < nearest.size(); ++i)
            nearest[i] = std::min(nearest[i], fromStone[i]);
    }
    return stones;
}
} // namespace

std::vector<TStarPoint> StarPoints(std::int32_t Columns, std::int32_t Rows, std::int32_t Count) {
    constexpr std::int32_t Smallest = 7, Largest = 25;
    if (Columns < Smallest || Rows < Smallest || Columns > Largest || Rows > Largest ||
        Count < MinHandicap || Count > MaxHandicap)
        return {};
    const bool middles = Columns % 2 == 1 && Rows % 2 == 1 && Columns > Smallest && Rows > Smallest;
    if (Count > 4 && !middles)
        return {};
    // The fourth line from the edge on large sides, the third on small ones.
    const std::int32_t left = Columns >= 13 ? 4 : 3, right = Columns + 1 - left;
    const std::int32_t top = Rows >= 13 ? 4 : 3, bottom = Rows + 1 - top;
    const std::int32_t column = (Columns + 1) / 2, row = (Rows + 1) / 2;
    // GTP's order: lower left, upper right, upper left, lower right, then the sides' middles;
    // an odd count takes the centre.
    const TStarPoint lowerLeft{left, bottom}, upperRight{right, top}, upperLeft{left, top},
        lowerRight{right, bottom}, leftMiddle{left, row}, rightMiddle{right, row},
        lowerMiddle{column, bottom}, upperMiddle{column, top}, centre{column, row};
    std::vector<TStarPoint> points{lowerLeft, upperRight};
    if (Count >= 3)
        points.push_back(upperLeft);
    if (Count >= 4)
        points.push_back(lowerRight);
    if (Count >= 6) {
        points.push_back(leftMiddle);
        points.push_back(rightMiddle);
    }
    if (Count >= 8) {
        points.push_back(lowerMiddle);
        points.push_back(upperMiddle);
    }
    if (Count % 2 == 1 && Count >= 5)
        points.push_back(centre);
    return points;
}

std::vector<std::int32_t> SpreadPoints(const TBoard& Board, std::int32_t Count) {
    if (Count < 1 || Board.PointCount < Count)
        return {};
    std::vector<std::int32_t> edge;
    for (std::int32_t p = 0; p < Board.PointCount; ++p)
        if (Board.Points[static_cast<std::size_t>(p)].NeighbourCount < MaxNeighbours)
            edge.push_back(p);
    const std::vector<std::int32_t> fromEdge = Distances(Board, edge);
    const std::vector<std::int32_t> fromCentre = Distances(Board, {CentrePoint(Board, fromEdge)});
    // The fourth line where the board is large, else the third; closer to the edge only where
    // the stones do not fit.
    constexpr std::int32_t LargeBoard = 13 * 13;
    for (std::int32_t line = Board.PointCount >= LargeBoard ? 4 : 3; line >= 1; --line) {
        std::vector<bool> allowed(static_cast<std::size_t>(Board.PointCount));
        for (std::size_t i = 0; i < allowed.size(); ++i)
            allowed[i] = fromEdge[i] >= line - 1;
        std::vector<std::int32_t> stones = Spread(Board, Count, allowed, fromCentre);
        if (!stones.empty())
            return stones;
    }
    return {};
}

std::vector<std::int32_t> HandicapPoints(const TBoard& Board, std::int32_t Count) {
    TKind kind = KindNormal;
    TBoardSize size;
    if (Board.ShapeOf(kind, size) && kind == KindNormal) {
        const auto& rect = static_cast<const TRect&>(Board);
        const std::vector<TStarPoint> stars = StarPoints(rect.Columns, rect.Rows, Count);
        if (!stars.empty()) {
            std::vector<std::int32_t> points;
            for (const TStarPoint& s : stars)
                points.push_back(rect.PointIndex(s.Column, s.Row));
            return points;
        }
    }
    return SpreadPoints(Board, Count);
}
