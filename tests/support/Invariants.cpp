/*
 * Reads a board's state and reports the first broken rule as text, or an empty text when nothing
 * is broken. CheckInvariants runs four checks whose order matters: the link check bounds
 * PointCount, which the later ones use as a size, and the history check finds the slots up to
 * Current filled and long enough before the stone count dereferences them. CheckEveryGroupBreathes
 * stands apart and validates nothing itself, so it needs a board whose links and history already
 * hold.
 */
#include "support/Invariants.h"

#include <algorithm>
#include <vector>

namespace {
std::string CheckLinks(const TBoard& Board) {
    if (Board.PointCount < 1 || Board.PointCount > MaxPoints)
        return "point count out of range";
    for (std::int32_t p = 0; p < Board.PointCount; ++p) {
        const TBoardPoint& point = Board.Points[static_cast<std::size_t>(p)];
        // This bound has to come before the comparisons below, which use NeighbourCount as an
        // offset into the fixed list.
        if (point.NeighbourCount < 0 || point.NeighbourCount > MaxNeighbours)
            return "point " + std::to_string(p) + " has too many neighbours";
        // The floods walk the board's packed copy of the lists.
        const auto links = Board.Links()(p);
        // The four-iterator form of std::equal also compares lengths, so a packed list that is a
        // mere prefix of the point's own list fails too.
        if (!std::equal(links.begin(), links.end(), point.Neighbours.begin(),
                        point.Neighbours.begin() + point.NeighbourCount))
            return "point " + std::to_string(p) + " floods other links than it has";
        for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
            const std::int32_t n = point.Neighbours[static_cast<std::size_t>(k)];
            // The range test comes first because n is used as an index just below. A point linked
            // to itself counts as bad.
            if (n < 0 || n >= Board.PointCount || n == p)
                return "point " + std::to_string(p) + " has a bad neighbour";
            const auto& back = Board.Points[static_cast<std::size_t>(n)];
            // Occurrences are counted instead of looking for one match, so a doubled link passes
            // if it is doubled at both ends: p listing n twice while n lists p once gives 2
            // against 1 and fails.
            const auto mine = std::count(point.Neighbours.begin(),
                                         point.Neighbours.begin() + point.NeighbourCount, n);
            const auto theirs = std::count(back.Neighbours.begin(),
                                           back.Neighbours.begin() + back.NeighbourCount, p);
            if (mine != theirs)
                return "link " + std::to_string(p) + "-" + std::to_string(n) + " is one-sided";
        }
    }
    return {};
}

std::string CheckHistory(const TBoard& Board) {
    if (Board.Current < 0 || Board.Current > MaxHistory || Board.RedoLimit < 0 ||
        Board.RedoLimit > MaxHistory)
        return "history index out of range";
    const auto size = static_cast<std::size_t>(Board.PointCount);
    // Steps that were undone but can still be redone are checked as well, hence the larger of the
    // two indices. With Current 2 and RedoLimit 6, slots 0 to 6 are read.
    for (std::int32_t k = 0; k <= std::max(Board.Current, Board.RedoLimit); ++k) {
        const auto& slot = Board.History[static_cast<std::size_t>(k)];
        if (!slot)
            return "history slot " + std::to_string(k) + " is empty";
        if (slot->Colours.size() < size || slot->MoveNumbers.size() < size)
            return "history slot " + std::to_string(k) + " is too small";
        // The vectors may be longer than the board in play, but the tail must hold no stones.
        for (std::size_t p = size; p < slot->Colours.size(); ++p)
            if (slot->Colours[p] != TStone::Empty)
                return "a stone beyond the board in slot " + std::to_string(k);
        // Every action takes at least one move number; a setup step one per stone.
        if (k > 0 && slot->MoveCount <= Board.History[static_cast<std::size_t>(k - 1)]->MoveCount)
            return "move count not rising in slot " + std::to_string(k);
        // Move number 0 and an empty point go together in both directions, and no stone may carry
        // a number above the slot's own count.
        for (std::size_t p = 0; p < size; ++p)
            if (slot->MoveNumbers[p] > slot->MoveCount ||
                (slot->Colours[p] == TStone::Empty) != (slot->MoveNumbers[p] == 0))
                return "bad move number in slot " + std::to_string(k);
    }
    return {};
}

// Each action placed the stones numbered with the move numbers it took, or placed none.
std::string CheckStoneCount(const TBoard& Board) {
    // Slot 0 serves only as the baseline, so stones standing there would not count as placed and
    // the sum at the end would fail.
    TColourCounts placed;
    const auto size = static_cast<std::size_t>(Board.PointCount);
    for (std::int32_t k = 1; k <= Board.Current; ++k) {
        const TPosition& position = *Board.History[static_cast<std::size_t>(k)];
        // The numbers a step took lie above the previous count and up to its own. If the count
        // goes from 4 to 7, stones numbered 5, 6 and 7 are new, while one numbered 3 was counted
        // at its own step.
        const std::int32_t before = Board.History[static_cast<std::size_t>(k - 1)]->MoveCount;
        for (std::size_t p = 0; p < size; ++p)
            if (position.MoveNumbers[p] > before && position.MoveNumbers[p] <= position.MoveCount)
                placed[position.Colours[p]] += 1;
    }
    const TPosition& position = Board.Position();
    TColourCounts onBoard;
    for (std::size_t p = 0; p < size; ++p)
        if (position.Colours[p] != TStone::Empty)
            onBoard[position.Colours[p]] += 1;
    // Captives is indexed by the colour of the stones taken, not of the taker. With 10 black
    // stones placed and 8 standing, the black entry must be 2.
    for (TStone colour : {TStone::Black, TStone::White})
        if (onBoard[colour] + position.Captives[colour] != placed[colour])
            return "stones and captives do not add up";
    return {};
}

std::string CheckCountingChangesNothing(const TBoard& Board) {
    // This must be a copy: a reference would follow whatever the count did and compare equal to
    // itself.
    const TPosition before = Board.Position();
    const std::int32_t current = Board.Current, redo = Board.RedoLimit;
    TColourCounts territory;
    Board.CountTerritory(territory);
    const TPosition& after = Board.Position();
    if (Board.Current != current || Board.RedoLimit != redo || after.Colours != before.Colours ||
        after.MoveNumbers != before.MoveNumbers || after.ToMove != before.ToMove ||
        after.Captives != before.Captives)
        return "counting changed the board";
    // The sum may fall short of PointCount, since stones and neutral points belong to neither
    // side.
    if (territory[TStone::Black] < 0 || territory[TStone::White] < 0 ||
        territory[TStone::Black] + territory[TStone::White] > Board.PointCount)
        return "territory out of range";
    return {};
}
} // namespace

std::string CheckInvariants(const TBoard& Board) {
    for (auto check : {CheckLinks, CheckHistory, CheckStoneCount, CheckCountingChangesNothing}) {
        std::string broken = check(Board);
        if (!broken.empty())
            return broken;
    }
    return {};
}

// Floods each group once, using the group vector as its own work queue, and names a failing group
// by its lowest point, because the starts are tried in rising order.
std::string CheckEveryGroupBreathes(const TBoard& Board) {
    const TPosition& position = Board.Position();
    const auto size = static_cast<std::size_t>(Board.PointCount);
    std::vector<bool> seen(size);
    std::vector<std::int32_t> group;
    for (std::size_t start = 0; start < size; ++start) {
        if (seen[start] || position.Colours[start] == TStone::Empty)
            continue;
        const TStone colour = position.Colours[start];
        bool liberty = false;
        group.assign(1, static_cast<std::int32_t>(start));
        seen[start] = true;
        // The vector grows inside this loop, so it is walked by index with the size read anew each
        // time; push_back may invalidate iterators.
        for (std::size_t next = 0; next < group.size(); ++next) {
            const TBoardPoint& point = Board.Points[static_cast<std::size_t>(group[next])];
            for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
                const auto n =
                    static_cast<std::size_t>(point.Neighbours[static_cast<std::size_t>(k)]);
                // The flood goes on after the first liberty. Stopping here would leave part of the
                // group unseen, and a later start could flood just that rest, find no liberty and
                // report a living group.
                if (position.Colours[n] == TStone::Empty)
                    liberty = true;
                else if (position.Colours[n] == colour && !seen[n]) {
                    seen[n] = true;
                    group.push_back(static_cast<std::int32_t>(n));
                }
            }
        }
        if (!liberty)
            return "the group at point " + std::to_string(start) + " has no liberty";
    }
    return {};
}
