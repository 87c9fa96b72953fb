/*
 * Builds small link graphs from explicit pair lists and checks what a board holds before any game,
 * how links are stored at both ends, what a change of point count resets, and the two distance
 * measures. Neighbours are read only up to NeighbourCount, so entries past the count play no part.
 * Every test makes its own board.
 */
#include "support/TestBoards.h"

#include <gtest/gtest.h>

namespace {
std::vector<int> NeighboursOf(const TBoard& board, int p) {
    const TBoardPoint& point = board.Points[static_cast<std::size_t>(p)];
    return {point.Neighbours.begin(), point.Neighbours.begin() + point.NeighbourCount};
}
} // namespace

TEST(BoardGraph, NewBoardStartsEmpty) {
    auto board = NewBoard<TLinkGraph>(0, std::vector<std::pair<int, int>>{});
    EXPECT_EQ(board->Current, 0);
    EXPECT_EQ(board->RedoLimit, 0);
    EXPECT_EQ(board->PointCount, 0);
    // No position buffer is made before the first game starts.
    for (const auto& slot : board->History)
        ASSERT_FALSE(slot);
    board->NewGame(TStone::White);
    EXPECT_TRUE(board->History[0]);
    EXPECT_FALSE(board->History[1]);
    EXPECT_EQ(board->Position().ToMove, TStone::White);
}

TEST(BoardGraph, SetPointCountClearsOnlyTheCountedPoints) {
    auto board = NewBoard<TLinkGraph>(
        10, std::vector<std::pair<int, int>>{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}});
    // The pair {4, 5} straddles the new count: point 4 loses its link while point 5 still lists
    // it.
    board->SetPointCount(5);
    EXPECT_EQ(board->PointCount, 5);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(board->Points[static_cast<std::size_t>(p)].NeighbourCount, 0) << p;
    for (int p = 5; p < 10; ++p)
        EXPECT_EQ(board->Points[static_cast<std::size_t>(p)].NeighbourCount, 1) << p;
}

TEST(BoardGraph, LinksKeepCallOrderAndRepeats) {
    auto board = NewBoard<TLinkGraph>(
        8, std::vector<std::pair<int, int>>{{0, 1}, {0, 5}, {0, 3}, {2, 7}, {7, 2}});
    // A link adds an entry at both ends, and repeats are kept: {2, 7} and {7, 2} leave 7 twice at
    // point 2.
    EXPECT_EQ(NeighboursOf(*board, 0), (std::vector<int>{1, 5, 3}));
    EXPECT_EQ(NeighboursOf(*board, 2), (std::vector<int>{7, 7}));
    EXPECT_EQ(NeighboursOf(*board, 7), (std::vector<int>{2, 2}));
}

TEST(BoardGraph, Distances) {
    auto board = NewBoard<TLinkGraph>(2, std::vector<std::pair<int, int>>{{0, 1}});
    // Offsets of 3 and 4 pixels give 5; offsets of 1, 2 and 2 in space give 3.
    board->Points[0].ScreenX = 10;
    board->Points[0].ScreenY = 10;
    board->Points[1].ScreenX = 13;
    board->Points[1].ScreenY = 14;
    EXPECT_DOUBLE_EQ(board->ScreenDistance(0, 1), 5.0);
    board->Points[0].Location = Vector(0, 0, 0);
    board->Points[1].Location = Vector(1, 2, 2);
    EXPECT_DOUBLE_EQ(board->Distance3D(0, 1), 3.0);
}
