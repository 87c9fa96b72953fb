/*
 * Checks the torus, whose opposite edges are joined in both directions. The shared fixture
 * supplies the board, the redraw and the screen places. Grid lines run on as stubs past the edges,
 * and a stone on an outer line is drawn again as a ghost beyond the opposite edge.
 */
#include "flat/UTorus.h"
#include "flat/FlatTestSupport.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TorusDrawing = SeamDrawing<TTorus>;

TEST_F(TorusDrawing, BackgroundCoversTheImage) {
    Redraw();
    EXPECT_EQ(Board->BoardRect, (TBox{200 - 2000, 200 - 2000, 200 + 2000, 200 + 2000}));
}

TEST_F(TorusDrawing, ColumnStubsFollowTheRowStubs) {
    const auto segments = Segments(Redraw());
    ASSERT_EQ(segments.size(), 8u + 10u);
    for (int c = 1; c <= 5; ++c) {
        // The 4 rows fill segments 0 to 7 with two stubs each; the columns follow with top and
        // bottom in turn, so column 5 has 16 and 17.
        const TSegment top = segments[8 + 2 * (c - 1)], bottom = segments[9 + 2 * (c - 1)];
        EXPECT_EQ(top, (TSegment{Cell(c, 1), Beyond(Cell(c, 1), Cell(c, 2)), Board->LineWidth()}));
        EXPECT_EQ(bottom,
                  (TSegment{Cell(c, 4), Beyond(Cell(c, 4), Cell(c, 3)), Board->LineWidth()}));
        EXPECT_EQ(top.To.X, top.From.X);
    }
    EXPECT_EQ(Image.Canvas().Pen, (TPen{clBlack, 1}));
}

TEST_F(TorusDrawing, CornerStoneHasNoDiagonalGhost) {
    ASSERT_TRUE(Board->PlayStone(At(*Board, 1, 1), true));
    auto discs = Discs(Redraw());
    std::sort(discs.begin(), discs.end());
    // The corner lies on both seams, so it has one ghost past column 5 and one past row 4. Sorting
    // both lists keeps the drawing order out of the comparison.
    std::vector<TDisc> expected{
        {Cell(1, 1).X, Cell(1, 1).Y, clBlack},
        {Beyond(Cell(5, 1), Cell(4, 1)).X, Cell(1, 1).Y, clBlack},
        {Cell(1, 1).X, Beyond(Cell(1, 4), Cell(1, 3)).Y, clBlack},
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(discs, expected);
}

TEST_F(TorusDrawing, VerticalScrollMovesStonesDown) {
    ASSERT_TRUE(Board->PlayStone(At(*Board, 3, 4), true));
    Board->Scroll(0, -1);
    auto discs = Discs(Redraw());
    std::sort(discs.begin(), discs.end());
    // Shown in row 1 now, with its ghost below the last row.
    std::vector<TDisc> expected{{Cell(3, 1).X, Cell(3, 1).Y, clBlack},
                                {Cell(3, 1).X, Beyond(Cell(3, 4), Cell(3, 3)).Y, clBlack}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(discs, expected);
    // The offsets add up to -1 + 5 = 4, a full turn over 4 rows, so the view is back at the start.
    Board->Scroll(0, 4 + 1);
    EXPECT_EQ(Board->ViewIndex(3, 4), At(*Board, 3, 4));
}

TEST(UTorus, EveryPointHasFourNeighbours) {
    auto board = NewBoard<TTorus>(19, 19);
    for (int i = 0; i < board->PointCount; ++i)
        EXPECT_EQ(board->Points[static_cast<std::size_t>(i)].NeighbourCount, 4);
    EXPECT_TRUE(Linked(*board, At(*board, 3, 1), At(*board, 3, 19)));
}

} // namespace
