// The engine's floods against the straightforward searches, on random positions.
#include "engine/UFloods.h"
#include "support/Reference.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
// A random position of stones on a small wrapped grid, with a random set of dead flags.
struct TRandomPosition {
    // The board supplies only the links of its 7 * 6 = 42 points. The stones under test are in
    // Position, and the board's own position stays empty.
    std::unique_ptr<TGridGraph> Board = NewBoard<TGridGraph>(7, 6, true);
    TPosition Position{42};
    std::vector<bool> Dead;

    explicit TRandomPosition(std::mt19937& Random) {
        Board->NewGame(TStone::Black);
        Dead.assign(42, false);
        for (std::size_t p = 0; p < 42; ++p) {
            // Each point is empty or of either colour with about equal chance. A dead flag can
            // also fall on an empty point, where it must change nothing.
            Position.Colours[p] = static_cast<TStone>(Random() % 3);
            Dead[p] = Random() % 5 == 0;
        }
    }
};
} // namespace

TEST(Floods, AreaScoreIsStonesAndTerritoryWithTheDeadTakenOff) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        TRandomPosition r(random);
        TPosition alive = r.Position;
        TColourCounts stones;
        for (std::size_t p = 0; p < 42; ++p) {
            // Dead stones come off before the counting, so they add nothing to stones and their
            // points can become territory.
            if (r.Dead[p])
                alive.Colours[p] = TStone::Empty;
            if (alive.Colours[p] != TStone::Empty)
                ++stones[alive.Colours[p]];
        }
        TColourCounts territory;
        ReferenceCountTerritory(*r.Board, alive, territory);
        // With 20 stones and 5 points of territory for Black against 12 and 1 for White, the score
        // is 25 - 13 - 6.5 = 5.5. Halves are exact in a double, so comparing with EXPECT_EQ is
        // enough.
        const double expected = stones[TStone::Black] + territory[TStone::Black] -
                                stones[TStone::White] - territory[TStone::White] - 6.5;
        TFloodScratch scratch;
        scratch.Resize(42);
        EXPECT_EQ(AreaScore(scratch, r.Position.Colours, r.Board->Links(), r.Dead, 6.5), expected)
            << round;
    }
}

TEST(Floods, GroupOfFindsTheStonesRemoveGroupTakes) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        TRandomPosition r(random);
        const auto p = static_cast<std::int32_t>(random() % 42);
        if (r.Position.Colours[static_cast<std::size_t>(p)] == TStone::Empty)
            continue;
        TFloodScratch scratch;
        scratch.Resize(42);
        const auto colourOf = [&](std::int32_t q) {
            return r.Position.Colours[static_cast<std::size_t>(q)];
        };
        const std::span<const std::int32_t> group = GroupOf(scratch, p, r.Board->Links(), colourOf);
        // The order in which GroupOf finds the stones is not checked, and its span is read-only,
        // so a sorted copy is compared with the ascending list below.
        std::vector<std::int32_t> found(group.begin(), group.end());
        std::sort(found.begin(), found.end());

        TPosition taken = r.Position;
        // Forced removal takes the group even when it has liberties, so the points whose colour
        // changed are exactly the group of p.
        ReferenceRemoveGroup(*r.Board, taken, p, true);
        std::vector<std::int32_t> expected;
        for (std::int32_t q = 0; q < 42; ++q)
            if (taken.Colours[static_cast<std::size_t>(q)] !=
                r.Position.Colours[static_cast<std::size_t>(q)])
                expected.push_back(q);
        EXPECT_EQ(found, expected) << round;
    }
}
