/*
 * Works out captures, territory and a quantile of link lengths by plain passes over the whole
 * board. The removal keeps its marks in a side array and touches Position only once the outcome is
 * known, while the territory count spreads both colours until a pass adds nothing. The board
 * itself is never changed.
 */
#include "support/Reference.h"

#include <vector>

namespace {
// A stone of the group goes from Unvisited to Frontier to Member; a neighbour that is not of its
// colour ends as Outside.
enum class TMark : std::uint8_t { Unvisited, Frontier, Member, Outside };

const TBoardPoint& PointOf(const TBoard& Board, std::int32_t i) {
    return Board.Points[static_cast<std::size_t>(i)];
}
} // namespace

// P must hold a stone, since the colour there decides what is flooded. With Forced set, liberties
// are ignored and the group goes in any case.
std::int32_t ReferenceRemoveGroup(const TBoard& Board, TPosition& Position, std::int32_t P,
                                  bool Forced) {
    const TStone colour = Position.Colours[static_cast<std::size_t>(P)];
    std::vector<TMark> marks(static_cast<std::size_t>(Board.PointCount), TMark::Unvisited);
    marks[static_cast<std::size_t>(P)] = TMark::Frontier;
    bool liberty = false, done = false;
    while (!done && !liberty) {
        // A pass that meets no Frontier point ends the search. For a row of stones 3, 4, 5 started
        // at 4, the first pass handles 4 and then 5, the second 3, and the third finds nothing.
        done = true;
        for (std::int32_t i = 0; i < Board.PointCount; ++i) {
            if (marks[static_cast<std::size_t>(i)] != TMark::Frontier)
                continue;
            done = false;
            const TBoardPoint& point = PointOf(Board, i);
            for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
                const auto n =
                    static_cast<std::size_t>(point.Neighbours[static_cast<std::size_t>(k)]);
                if (marks[n] != TMark::Unvisited)
                    continue;
                if (Position.Colours[n] == colour) {
                    marks[n] = TMark::Frontier;
                } else {
                    marks[n] = TMark::Outside;
                    if (Position.Colours[n] == TStone::Empty && !Forced)
                        liberty = true;
                }
            }
            marks[static_cast<std::size_t>(i)] = TMark::Member;
        }
    }
    // Nothing has been written to Position yet, so a group with a liberty stays as it was.
    if (liberty)
        return 0;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < Board.PointCount; ++i)
        if (marks[static_cast<std::size_t>(i)] == TMark::Member) {
            Position.Colours[static_cast<std::size_t>(i)] = TStone::Empty;
            Position.MoveNumbers[static_cast<std::size_t>(i)] = 0;
            ++count;
        }
    Position.Captives[colour] += count;
    return count;
}

void ReferenceCountTerritory(const TBoard& Board, const TPosition& Position,
                             TColourCounts& Territory) {
    Territory = TColourCounts{};
    const auto count = static_cast<std::size_t>(Board.PointCount);
    std::vector<bool> black(count), white(count);
    for (std::size_t i = 0; i < count; ++i) {
        black[i] = Position.Colours[i] == TStone::Black;
        white[i] = Position.Colours[i] == TStone::White;
    }
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::int32_t i = 0; i < Board.PointCount; ++i)
            for (auto* reach : {&black, &white}) {
                if (!(*reach)[static_cast<std::size_t>(i)])
                    continue;
                const TBoardPoint& point = PointOf(Board, i);
                for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
                    const auto n =
                        static_cast<std::size_t>(point.Neighbours[static_cast<std::size_t>(k)]);
                    // Colours spread over empty points only, so stones of either side stop them.
                    // Flags are never cleared, which is why the passes come to an end.
                    if (Position.Colours[n] == TStone::Empty && !(*reach)[n]) {
                        (*reach)[n] = true;
                        changed = true;
                    }
                }
            }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (Position.Colours[i] != TStone::Empty)
            continue;
        // An empty point counts only if a single colour reaches it: in a lone row X..O both points
        // are neutral, and on an empty board nobody gets any.
        if (black[i] && !white[i])
            Territory[TStone::Black] += 1;
        if (white[i] && !black[i])
            Territory[TStone::White] += 1;
    }
}

double ReferenceLinkQuantile(const TBoard& Board, double Fraction) {
    std::vector<double> sorted;
    for (std::int32_t i = 0; i < Board.PointCount; ++i) {
        // Stays in the list for a point without a higher-numbered neighbour, as the last point
        // must be, so the list has one entry per point.
        double shortest = 1e10;
        const TBoardPoint& point = PointOf(Board, i);
        for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
            const std::int32_t n = point.Neighbours[static_cast<std::size_t>(k)];
            // Looks at each link from its lower end only.
            if (n > i) {
                const double d = Board.ScreenDistance(i, n);
                if (d < shortest)
                    shortest = d;
            }
        }
        auto at = sorted.begin();
        while (at != sorted.end() && *at < shortest)
            ++at;
        sorted.insert(at, shortest);
    }
    // Fraction must keep the rounded index below PointCount: with 10 points, 0.3 picks index 3,
    // the fourth smallest, while 1 would give 10, past the end.
    return sorted[static_cast<std::size_t>(Round(Board.PointCount * Fraction))];
}
