// The grid-based building steps against the straightforward ones: same pairs, same point
// numbering, same neighbour lists in the same order.

#include "AllPairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

// A body to load arbitrary points into.
class TCloud : public TSphere {};

bool SameRecord(const TBoardPoint& a, const TBoardPoint& b) {
    return a.Location == b.Location && a.NeighbourCount == b.NeighbourCount &&
           a.Neighbours == b.Neighbours;
}

// The index of the first slot (up to Slots) whose record differs, or -1.
std::int32_t FirstDifference(const TBoard& a, const TBoard& b, std::int32_t Slots) {
    for (std::int32_t i = 0; i < Slots; ++i)
        if (!SameRecord(a.Points[static_cast<std::size_t>(i)],
                        b.Points[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

class SameAsAllPairs : public testing::TestWithParam<std::int32_t> {};

TEST_P(SameAsAllPairs, FaceCubeHasSamePointsAndNeighbourLists) {
    const std::int32_t n = GetParam();
    const auto fast = NewBoard<TFaceCube>(n);
    const auto plain = NewBoard<TAllPairsFaceCube>(n);
    ASSERT_EQ(fast->PointCount, plain->PointCount);
    EXPECT_EQ(FirstDifference(*fast, *plain, 6 * n * n), -1);
}

TEST_P(SameAsAllPairs, EdgeCubeHasSameNumberingAndNeighbourLists) {
    const std::int32_t n = GetParam();
    const auto fast = NewBoard<TEdgeCube>(n);
    const auto plain = NewBoard<TAllPairsEdgeCube>(n);
    ASSERT_EQ(fast->PointCount, plain->PointCount);
    // The slots the merge left behind hold the same records too.
    EXPECT_EQ(FirstDifference(*fast, *plain, 6 * n * n), -1);
}

INSTANTIATE_TEST_SUITE_P(EverySize, SameAsAllPairs, testing::Range(2, 41),
                         [](const testing::TestParamInfo<std::int32_t>& Info) {
                             return "N" + std::to_string(Info.param);
                         });

// Random clouds: clustered, on a lattice (distances exactly at the limit), spread thinly,
// and with points that are not finite.
void FillCloud(TBoard& Board, std::mt19937& Random, std::int32_t Count, std::int32_t Kind) {
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> lattice(-6, 6);
    Board.SetPointCount(Count);
    for (std::int32_t i = 0; i < Count; ++i) {
        TVector3& p = Board.Points[static_cast<std::size_t>(i)].Location;
        switch (Kind) {
        case 0:
            p = Vector(unit(Random), unit(Random), unit(Random));
            break;
        case 1: // exact lattice points, a unit apart
            p = Vector(lattice(Random), lattice(Random), lattice(Random));
            break;
        case 2: // clusters: near duplicates of a few places
            p = Vector(std::round(unit(Random) * 3) + 0.0004 * unit(Random),
                       std::round(unit(Random) * 3) + 0.0004 * unit(Random), 0.0004 * unit(Random));
            break;
        default: // far apart, with a few points that are not finite
            p = Vector(1e6 * unit(Random), 1e-6 * unit(Random), unit(Random));
            if (i % 17 == 3)
                p.x = std::numeric_limits<double>::quiet_NaN();
            if (i % 29 == 5)
                p.y = std::numeric_limits<double>::infinity();
            break;
        }
    }
}

TEST(SameAsAllPairsClouds, PairsCloserThanFindsEveryPairInOrder) {
    std::mt19937 random(20240611);
    const double limits[] = {0.001, 0.05, 0.3, 1.0, 1.0000001,
                             2.5,   1e7,  0,   -1,  std::numeric_limits<double>::infinity()};
    auto cloud = NewBoard<TCloud>();
    for (std::int32_t round = 0; round < 80; ++round) {
        const std::int32_t count = static_cast<std::int32_t>(random() % 400);
        const std::int32_t kind = round % 4;
        FillCloud(*cloud, random, count, kind);
        for (const double limit : limits)
            ASSERT_EQ(PairsCloserThan(*cloud, limit), AllPairsCloserThan(*cloud, limit))
                << "round " << round << " kind " << kind << " limit " << limit;
    }
}

TEST(SameAsAllPairsClouds, MergeKeepsTheSameNumbering) {
    std::mt19937 random(77);
    auto fast = NewBoard<TEdgeCube>(2);
    auto plain = NewBoard<TEdgeCube>(2);
    std::uniform_real_distribution<double> unit(0, 1);
    for (std::int32_t round = 0; round < 300; ++round) {
        const std::int32_t count = static_cast<std::int32_t>(random() % 600);
        // Places 0.0007 apart with jitter: chains where a is near b and b near c, not a near c.
        const double pitch = round % 2 == 0 ? 0.0007 : 0.01;
        fast->Points.resize(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            TBoardPoint& p = fast->Points[static_cast<std::size_t>(i)];
            p.Location = Vector(pitch * static_cast<double>(random() % 12) + 0.0002 * unit(random),
                                pitch * static_cast<double>(random() % 3), 0);
            p.NeighbourCount = static_cast<std::int32_t>(random() % 5); // tells records apart
        }
        fast->PointCount = count;
        plain->Points = fast->Points;
        plain->PointCount = count;
        fast->MergeCoincidentPoints();
        AllPairsMergeCoincidentPoints(*plain);
        ASSERT_EQ(fast->PointCount, plain->PointCount) << "round " << round;
        ASSERT_EQ(FirstDifference(*fast, *plain, count), -1) << "round " << round;
    }
}

} // namespace
