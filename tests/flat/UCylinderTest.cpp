/*
 * Checks how a cylinder is drawn and scrolled, and that captures work across its seam. The drawing
 * tests share a fixture with a fresh 5 by 4 board and a recording image: they play or scroll,
 * redraw, and then compare the recorded lines, discs and texts with places computed from the
 * points' screen coordinates. Grid lines are recorded as polygons and the seam stubs as line
 * segments, which lets the tests tell them apart.
 */
#include "flat/UCylinder.h"
#include "flat/FlatTestSupport.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using CylinderDrawing = SeamDrawing<TCylinder>;

TEST_F(CylinderDrawing, BackgroundRunsAcrossTheImage) {
    auto board = NewBoard<TCylinder>(19, 19);
    board->NewGame(TStone::Black);
    TRecordingImage image(600, 400);
    board->Draw(image, false, false, false);
    // The box reaches 2000 pixels to either side of the image's centre at 300, far past both
    // edges, while top and bottom keep a margin of 10.
    EXPECT_EQ(board->BoardRect, (TBox{300 - 2000, 10, 300 + 2000, 390}));
}

TEST_F(CylinderDrawing, StubsLeaveEveryRowLevelTowardsTheSeam) {
    const auto segments = Segments(Redraw());
    // Two stubs for each of the 4 rows. The ASSERT also protects the indexing below, where row r
    // has its left stub at 2 * (r - 1) and its right one just after; row 3 has 4 and 5.
    ASSERT_EQ(segments.size(), 8u);
    for (int r = 1; r <= 4; ++r) {
        const TSegment left = segments[2 * (r - 1)], right = segments[2 * (r - 1) + 1];
        EXPECT_EQ(left, (TSegment{Cell(1, r), Beyond(Cell(1, r), Cell(2, r)), Board->LineWidth()}));
        EXPECT_EQ(right,
                  (TSegment{Cell(5, r), Beyond(Cell(5, r), Cell(4, r)), Board->LineWidth()}));
        EXPECT_EQ(left.To.Y, left.From.Y);
    }
    // Drawing has to leave the canvas with its black pen of width 1, whatever width the stubs
    // used.
    EXPECT_EQ(Image.Canvas().Pen, (TPen{clBlack, 1}));
}

TEST_F(CylinderDrawing, EdgeStonesReappearBeyondTheOtherEdge) {
    ASSERT_TRUE(Board->PlayStone(At(*Board, 5, 2), true)); // black
    ASSERT_TRUE(Board->PlayStone(At(*Board, 1, 3), true)); // white
    auto discs = Discs(Redraw());
    // Both lists are sorted because the order in which stones and ghosts are drawn is not part of
    // the rule.
    std::sort(discs.begin(), discs.end());
    std::vector<TDisc> expected{
        {Cell(5, 2).X, Cell(5, 2).Y, clBlack},
        {Beyond(Cell(1, 2), Cell(2, 2)).X, Cell(1, 2).Y, clBlack},
        {Cell(1, 3).X, Cell(1, 3).Y, clWhite},
        {Beyond(Cell(5, 3), Cell(4, 3)).X, Cell(5, 3).Y, clWhite},
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(discs, expected);
}

TEST_F(CylinderDrawing, ScrollingMovesStonesAndKeepsTheGrid) {
    ASSERT_TRUE(Board->PlayStone(At(*Board, 5, 2), true));
    const auto before = Redraw();
    Board->Scroll(-1, 0);
    const auto after = Redraw();
    EXPECT_EQ(Segments(after), Segments(before));
    std::vector<std::vector<int>> gridBefore, gridAfter;
    for (const auto& call : before)
        if (call.Op == "Polygon")
            gridBefore.push_back(call.Args);
    for (const auto& call : after)
        if (call.Op == "Polygon")
            gridAfter.push_back(call.Args);
    // The grid and stubs belong to the screen, not to the board's points, so they must match
    // exactly although another column is shown at the left.
    EXPECT_EQ(gridAfter, gridBefore);
    // The stone of the last column is now shown in the first, its ghost beyond the last.
    EXPECT_EQ(Board->ViewIndex(1, 2), At(*Board, 5, 2));
    auto discs = Discs(after);
    std::sort(discs.begin(), discs.end());
    std::vector<TDisc> expected{{Cell(1, 2).X, Cell(1, 2).Y, clBlack},
                                {Beyond(Cell(5, 2), Cell(4, 2)).X, Cell(5, 2).Y, clBlack}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(discs, expected);
}

TEST_F(CylinderDrawing, ScrollingAFullTurnGivesBackThePicture) {
    ASSERT_TRUE(Board->PlayStone(At(*Board, 2, 2), true));
    const auto before = Discs(Redraw());
    // Five is the board's width. The discs are compared unsorted, so the drawing order has to come
    // back as well.
    Board->Scroll(5, 0);
    EXPECT_EQ(Discs(Redraw()), before);
}

TEST_F(CylinderDrawing, GhostsCarryTheMoveNumbers) {
    ASSERT_TRUE(Board->PlayStone(At(*Board, 5, 1), true));
    // Drawn directly, because Redraw passes false for the last flag, the one that asks for move
    // numbers. One text belongs to the stone, the other to its ghost.
    Board->Draw(Image, false, false, true);
    const auto texts = Image.Surface.Of("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "1");
    EXPECT_EQ(texts[1].Text, "1");
}

TEST(UCylinder, GroupsContinueAcrossTheSeam) {
    auto board = NewBoard<TCylinder>(5, 3);
    board->NewGame(TStone::White);
    // White at (1,1) is surrounded by black at (2,1), (1,2) and, across the seam, (5,1).
    ASSERT_TRUE(board->PlayStone(At(*board, 1, 1), true));
    ASSERT_TRUE(board->PlayStone(At(*board, 2, 1), true));
    // White's moves in column 3 merely pass the turn back to Black. Until the last move the white
    // stone lives on its one liberty, (5, 1), which it reaches through the seam.
    ASSERT_TRUE(board->PlayStone(At(*board, 3, 3), true));
    ASSERT_TRUE(board->PlayStone(At(*board, 1, 2), true));
    EXPECT_EQ(board->Position().Colours[0], TStone::White);
    ASSERT_TRUE(board->PlayStone(At(*board, 3, 2), true));
    ASSERT_TRUE(board->PlayStone(At(*board, 5, 1), true));
    EXPECT_EQ(board->Position().Colours[0], TStone::Empty);
}

} // namespace
