/*
 * Checks where handicap stones go, first against placements written as GTP vertices, then by
 * properties that hold on boards of many shapes. Expected vertices are turned into point indices
 * through the rectangle's own numbering, so they can be compared directly with what HandicapPoints
 * returns. For the other shapes no placement is written out; a breadth-first search over the
 * board's neighbour lists measures how far apart the stones lie. The last tests cover distance
 * from an edge and boards too small for the count, where the answer is an empty list.
 */
#include "game/UHandicap.h"

#include "flat/URect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <sstream>
#include <string>

namespace {
// GTP's vertex ("D4": the column letter, I left out, then the row counted from the bottom).
TStarPoint Vertex(const std::string& Name, std::int32_t Rows) {
    const char letter = Name[0];
    const std::int32_t column = letter - 'A' + 1 - (letter > 'I' ? 1 : 0);
    // GTP counts rows from the bottom, the board from the top: on 19 rows, D4 becomes row 20 - 4 =
    // 16.
    return {column, Rows + 1 - std::stoi(Name.substr(1))};
}

// Breadth-first search, so the first time To leaves the queue its distance is the shortest. The
// distance array doubles as the visited mark: -1 means not reached yet, and is also the result
// when no path exists. Both points must be valid indices, since they are used unchecked.
std::int32_t GraphDistance(const TBoard& Board, std::int32_t From, std::int32_t To) {
    std::vector<std::int32_t> distance(static_cast<std::size_t>(Board.PointCount), -1);
    std::deque<std::int32_t> queue{From};
    distance[static_cast<std::size_t>(From)] = 0;
    while (!queue.empty()) {
        const std::int32_t p = queue.front();
        queue.pop_front();
        if (p == To)
            return distance[static_cast<std::size_t>(p)];
        const TBoardPoint& point = Board.Points[static_cast<std::size_t>(p)];
        for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
            const std::int32_t n = point.Neighbours[static_cast<std::size_t>(k)];
            if (distance[static_cast<std::size_t>(n)] < 0) {
                distance[static_cast<std::size_t>(n)] = distance[static_cast<std::size_t>(p)] + 1;
                queue.push_back(n);
            }
        }
    }
    return -1;
}

// The nearest two stones of a placement, by graph distance.
std::int32_t Closest(const TBoard& Board, const std::vector<std::int32_t>& Stones) {
    // Larger than any real distance, and what comes back when there are fewer than two stones.
    std::int32_t closest = 1 << 30;
    for (std::size_t a = 0; a < Stones.size(); ++a)
        for (std::size_t b = a + 1; b < Stones.size(); ++b)
            closest = std::min(closest, GraphDistance(Board, Stones[a], Stones[b]));
    return closest;
}
} // namespace

TEST(HandicapTest, StarPointsOfTheUsualRectanglesInGtpOrder) {
    struct Case {
        std::int32_t Columns, Rows, Count;
        std::string Vertices;
    };
    const Case cases[] = {
        {19, 19, 2, "D4 Q16"},
        {19, 19, 3, "D4 Q16 D16"},
        {19, 19, 5, "D4 Q16 D16 Q4 K10"},
        {19, 19, 6, "D4 Q16 D16 Q4 D10 Q10"},
        {19, 19, 9, "D4 Q16 D16 Q4 D10 Q10 K4 K16 K10"},
        {13, 13, 8, "D4 K10 D10 K4 D7 K7 G4 G10"},
        {9, 9, 4, "C3 G7 C7 G3"},
        {9, 9, 7, "C3 G7 C7 G3 C5 G5 E5"},
        {7, 7, 4, "C3 E5 C5 E3"},
        {19, 13, 9, "D4 Q10 D10 Q4 D7 Q7 K4 K10 K7"},
    };
    for (const Case& c : cases) {
        const auto board = NewBoardOfKind(KindNormal, {c.Columns, c.Rows, 6, 5});
        // PointIndex belongs to the rectangle type, hence the cast from the general board.
        const auto& rect = static_cast<const TRect&>(*board);
        std::vector<std::int32_t> expected;
        std::istringstream names(c.Vertices);
        for (std::string name; names >> name;) {
            const TStarPoint s = Vertex(name, c.Rows);
            expected.push_back(rect.PointIndex(s.Column, s.Row));
        }
        // Compares the vectors element by element, so the order of the stones matters as well as
        // their places.
        EXPECT_EQ(HandicapPoints(*board, c.Count), expected) << c.Vertices;
    }
    // Where GTP's table has no placement the stones are spread instead.
    EXPECT_TRUE(StarPoints(7, 7, 5).empty());
    // An even side has no middle line, so there is no centre point for a fifth stone.
    EXPECT_TRUE(StarPoints(18, 18, 5).empty());
    EXPECT_TRUE(StarPoints(6, 6, 2).empty());
    const auto even = NewBoardOfKind(KindNormal, {18, 18, 6, 5});
    EXPECT_EQ(HandicapPoints(*even, 5).size(), 5u);
}

TEST(HandicapTest, EveryShapeSpreadsItsStonesDeterministically) {
    struct Case {
        TKind Kind;
        TBoardSize Size;
        std::int32_t Closest; // the nearest two of nine stones are at least this far apart
    };
    const Case cases[] = {
        {KindNormal, {19, 19, 6, 5}, 6},   {KindNormal, {5, 8, 6, 5}, 2},
        {KindCylinder, {19, 19, 6, 5}, 5}, {KindCylinder, {9, 9, 6, 5}, 2},
        {KindTorus, {13, 13, 6, 5}, 4},    {KindTorus, {19, 19, 6, 5}, 5},
        {KindMoebius, {19, 19, 6, 5}, 5},  {KindKlein, {19, 19, 6, 5}, 5},
        {KindDiamond, {19, 19, 6, 5}, 4},  {KindOctagon, {19, 19, 6, 5}, 5},
        {KindFaceCube, {19, 19, 6, 5}, 4}, {KindEdgeCube, {19, 19, 5, 5}, 3},
        {KindSphere, {19, 19, 6, 5}, 2},   {KindSphere, {19, 19, 2, 5}, 2},
    };
    for (const Case& c : cases) {
        const auto board = NewBoardOfKind(c.Kind, c.Size);
        // A second board built from the same kind and size: equal results show that the placement
        // does not depend on the particular board object.
        const auto again = NewBoardOfKind(c.Kind, c.Size);
        for (std::int32_t count = MinHandicap; count <= MaxHandicap; ++count) {
            const std::string where = std::string(GeometryOf(c.Kind).Name) + " with " +
                                      std::to_string(count) + " stones";
            const std::vector<std::int32_t> stones = HandicapPoints(*board, count);
            ASSERT_EQ(stones.size(), static_cast<std::size_t>(count)) << where;
            EXPECT_EQ(stones, HandicapPoints(*again, count)) << where;
            // The set drops duplicates, so equal sizes mean no point was given twice.
            EXPECT_EQ(std::set(stones.begin(), stones.end()).size(), stones.size()) << where;
            // Stops the test on a bad index before Closest uses it to index its distance array.
            for (const std::int32_t p : stones)
                ASSERT_TRUE(p >= 0 && p < board->PointCount) << where;
            // The case's own bound applies to nine stones only; smaller counts just have to avoid
            // neighbouring points, which is distance 2.
            EXPECT_GE(Closest(*board, stones), count == MaxHandicap ? c.Closest : 2) << where;
            // A placement of more stones begins with that of fewer: the same first stones.
            const std::vector<std::int32_t> fewer = HandicapPoints(*board, count - 1);
            // The smallest count has no smaller placement to compare with. Flat rectangles are
            // left out because their star points are not nested: on 19 x 19 the fifth of five
            // stones is K10, but the fifth of six is D10.
            if (count > MinHandicap && c.Kind != KindNormal) {
                EXPECT_TRUE(std::equal(fewer.begin(), fewer.end(), stones.begin())) << where;
            }
        }
    }
}

TEST(HandicapTest, LargeBoardsKeepTheStonesOffTheEdge) {
    // A 19 x 19 cylinder: the joined sides have no edge, the top and bottom rows do.
    const auto board = NewBoardOfKind(KindCylinder, {19, 19, 6, 5});
    const auto& rect = static_cast<const TRect&>(*board);
    for (const std::int32_t p : HandicapPoints(*board, 9)) {
        // Stays 0 if no point matches, which then fails the range check below.
        std::int32_t row = 0;
        // Finds the row by trying every column and row until PointIndex gives the stone's index
        // back.
        for (std::int32_t r = 1; r <= rect.Rows; ++r)
            for (std::int32_t c = 1; c <= rect.Columns; ++c)
                if (rect.PointIndex(c, r) == p)
                    row = r;
        // Of 19 rows, 1 to 3 and 17 to 19 are barred, so at least three rows lie between a stone
        // and the edge.
        EXPECT_TRUE(row >= 4 && row <= 16) << row;
    }
}

TEST(HandicapTest, BoardsTooSmallForTheStonesGetNone) {
    // . .      X .
    // . .  ->  . X   two fit, never side by side; three do not.
    const auto board = NewBoardOfKind(KindNormal, {2, 2, 6, 5});
    const std::vector<std::int32_t> two = HandicapPoints(*board, 2);
    ASSERT_EQ(two.size(), 2u);
    // Distance 2 on this board means opposite corners.
    EXPECT_EQ(GraphDistance(*board, two[0], two[1]), 2);
    EXPECT_TRUE(HandicapPoints(*board, 3).empty());
    // X . X
    // . X .   five on 3 x 3: the corners, then the centre.
    // X . X
    const auto small = NewBoardOfKind(KindNormal, {3, 3, 6, 5});
    const auto& rect = static_cast<const TRect&>(*small);
    std::vector<std::int32_t> five = HandicapPoints(*small, 5);
    // Both lists are sorted, so this checks which points are chosen and not their order.
    std::sort(five.begin(), five.end());
    std::vector<std::int32_t> expected{rect.PointIndex(1, 1), rect.PointIndex(1, 3),
                                       rect.PointIndex(2, 2), rect.PointIndex(3, 1),
                                       rect.PointIndex(3, 3)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(five, expected);
    // Five is the most that fit on 3 x 3 without two being neighbours, so six gives nothing, not a
    // shorter list.
    EXPECT_TRUE(HandicapPoints(*small, 6).empty());
}
