/*
 * Pins down the small helpers the engine builds on: colour swapping, position comparison,
 * rounding, point and vector arithmetic, and the stone keys. The tests share no state, and each
 * compares results with values worked out by hand or, for the keys, with a generator run
 * alongside.
 */
#include "engine/UBasic.h"
#include "engine/UBoard.h"

#include <gtest/gtest.h>

TEST(UBasic, OpponentSwapsColoursAndKeepsEmpty) {
    EXPECT_EQ(Opponent(TStone::Black), TStone::White);
    EXPECT_EQ(Opponent(TStone::White), TStone::Black);
    EXPECT_EQ(Opponent(TStone::Empty), TStone::Empty);
}

TEST(UBasic, SamePositionComparesStonesAndSideOnly) {
    TPosition a(9), b(9);
    a.Colours[4] = b.Colours[4] = TStone::Black;
    a.ToMove = b.ToMove = TStone::White;
    a.MoveNumbers[4] = 1;
    b.MoveNumbers[4] = 7;
    b.Captives[TStone::Black] = 3;
    EXPECT_TRUE(SamePosition(a, b));
    b.ToMove = TStone::Black;
    EXPECT_FALSE(SamePosition(a, b));
    // The side is put back first, so that the extra stone alone must make the next comparison
    // fail.
    b.ToMove = TStone::White;
    b.Colours[5] = TStone::White;
    EXPECT_FALSE(SamePosition(a, b));
}

TEST(UBasic, SamePositionTreatsMissingSlotsAsEmpty) {
    TPosition small(3), large(6);
    EXPECT_TRUE(SamePosition(small, large));
    // Slot 5 exists only in the larger position; both argument orders are tried because either
    // side may be the shorter.
    large.Colours[5] = TStone::Black;
    EXPECT_FALSE(SamePosition(small, large));
    EXPECT_FALSE(SamePosition(large, small));
}

TEST(UBasic, RoundGoesToEvenOnHalves) {
    struct Case {
        double x;
        int expected;
    };
    // The halves tell this from rounding away from zero, which would give 3 for 2.5 and -3 for
    // -2.5.
    for (auto c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{0.49, 0}, Case{-0.51, -1}})
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
}

TEST(UBasic, PointMixRoundsEachCoordinate) {
    EXPECT_EQ(PointMix({0, 0}, {5, 5}, 0.5, 0.5), (TPoint{2, 2}));
    EXPECT_EQ(PointMix({1, 1}, {2, 2}, 0.5, 0.5), (TPoint{2, 2}));
    // The weights need not lie between 0 and 1: 2 * 10 - 30 = -10 and 2 * 20 - 40 = 0.
    EXPECT_EQ(PointMix({10, 20}, {30, 40}, 2, -1), (TPoint{-10, 0}));
}

TEST(UBasic, VectorArithmetic) {
    EXPECT_EQ(VecCombine3(Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1), 2, 3, 4),
              Vector(2, 3, 4));
    EXPECT_EQ(VecCombine2(Vector(1, 2, 3), Vector(1, 1, 1), 2, -1), Vector(1, 3, 5));
    EXPECT_DOUBLE_EQ(VecDistance(Vector(0, 0, 0), Vector(1, 2, 2)), 3.0);
    EXPECT_DOUBLE_EQ(VecDot(Vector(1, 2, 3), Vector(4, 5, 6)), 32.0);
}

// The keys are SplitMix64's sequence from its seed, stepped one by one as the generator runs.
TEST(StoneKey, IsTheSequenceOfTheGenerator) {
    // Two keys are drawn per point, Black's before White's, so point p takes steps 2p + 1 and 2p +
    // 2. Swapping the loops or the colours would shift the sequence.
    std::uint64_t state = 0x5EED0F5u;
    for (std::int32_t p = 0; p < MaxPoints; ++p)
        for (TStone colour : {TStone::Black, TStone::White}) {
            std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            ASSERT_EQ(StoneKey(p, colour), z ^ (z >> 31)) << p;
        }
}
