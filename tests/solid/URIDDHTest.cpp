/*
 * Builds the 60-point sphere board and checks its links, lengths and point numbers. The numbering
 * matters as much as the shape: three consecutive numbers belong to one dodecahedron vertex, and
 * the tests rely on this to tell triangle sides from pentagon sides. No test draws or turns the
 * board; they read the points as built.
 */
#include "solid/URIDDH.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(SphereBoard, SixtyPointsWithFourNeighboursEach) {
    const auto board = NewBoard<TRIDDH>();
    EXPECT_EQ(board->PointCount, 60);
    EXPECT_EQ(board->Description, "A rhombicosidodecahedran.");
    std::int32_t ends = 0;
    for (std::int32_t i = 0; i < board->PointCount; ++i) {
        const TBoardPoint& p = board->Points[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.NeighbourCount, 4) << i;
        ends += p.NeighbourCount;
        EXPECT_NEAR(VecDistance(p.Location, Vector(0, 0, 0)), 1, 1e-15);
        for (std::int32_t j = i + 1; j < board->PointCount; ++j)
            EXPECT_GT(board->Distance3D(i, j), 0.4) << i << " " << j;
    }
    // Each link has two ends, so 60 * 4 = 240 ends make 120 links.
    EXPECT_EQ(ends, 2 * 120);
}

TEST(SphereBoard, PointZeroNeighboursInLinkOrder) {
    const auto board = NewBoard<TRIDDH>();
    EXPECT_EQ(board->Points[0].Neighbours, (std::array<std::int32_t, 4>{1, 2, 13, 15}));
}

TEST(SphereBoard, LinksAreTriangleAndPentagonSidesOfNearlyOneLength) {
    const auto board = NewBoard<TRIDDH>();
    std::int32_t triangleSides = 0, pentagonSides = 0;
    for (std::int32_t i = 0; i < board->PointCount; ++i) {
        const TBoardPoint& p = board->Points[static_cast<std::size_t>(i)];
        for (std::int32_t k = 0; k < p.NeighbourCount; ++k) {
            const std::int32_t n = p.Neighbours[static_cast<std::size_t>(k)];
            if (n < i)
                continue;
            const double length = board->Distance3D(i, n);
            // Whole division groups 0 to 2, 3 to 5 and so on: link 0-2 gives 0 and 0, link 0-13
            // gives 0 and 4.
            if (n / 3 == i / 3) { // made from one dodecahedron vertex
                ++triangleSides;
                EXPECT_NEAR(length, 0.4477, 0.0001);
            } else {
                ++pentagonSides;
                EXPECT_NEAR(length, 0.4480, 0.0001);
            }
        }
    }
    // 20 triangles with 3 sides and 12 pentagons with 5 sides come to 60 each, with no side in
    // both.
    EXPECT_EQ(triangleSides, 60);
    EXPECT_EQ(pentagonSides, 60);
}

TEST(SphereBoard, TopPentagonSurroundsTheFront) {
    const auto board = NewBoard<TRIDDH>();
    std::vector<std::int32_t> order(60);
    for (std::int32_t i = 0; i < 60; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return board->Points[static_cast<std::size_t>(a)].Location.z >
               board->Points[static_cast<std::size_t>(b)].Location.z;
    });
    std::vector<std::int32_t> highest(order.begin(), order.begin() + 5);
    // The five heights are equal but for rounding, so the first sort leaves these points in no
    // dependable order. Sorting by number makes the comparison fixed.
    std::sort(highest.begin(), highest.end());
    EXPECT_EQ(highest, (std::vector<std::int32_t>{2, 5, 8, 11, 14}));
    // Evenly round the front point: the same height and each linked to two of the others.
    for (const std::int32_t p : highest) {
        EXPECT_NEAR(board->Points[static_cast<std::size_t>(p)].Location.z,
                    board->Points[2].Location.z, 1e-12);
        const TBoardPoint& point = board->Points[static_cast<std::size_t>(p)];
        const auto inPentagon =
            std::count_if(point.Neighbours.begin(), point.Neighbours.end(), [&](std::int32_t n) {
                return std::find(highest.begin(), highest.end(), n) != highest.end();
            });
        // A pentagon corner has two sides in it; its other two links are the sides of its
        // triangle.
        EXPECT_EQ(inPentagon, 2) << p;
    }
}

} // namespace
