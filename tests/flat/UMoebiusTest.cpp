/*
 * Checks boards whose side seam is twisted, so that going once round turns the rows upside down.
 * The first tests compare the addressing of cells off the board with hand-worked indices and with
 * a stepwise reference, and a capture shows that groups follow the twist. The drawing tests then
 * redraw onto a recording image after scrolling and check that stubs, ghosts and shown columns
 * agree with the links.
 */
#include "flat/UMoebius.h"
#include "flat/FlatTestSupport.h"
#include "flat/UKlein.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// The twisted addressing written out step by step, as the straightforward reference.
int ReferencePointIndex(const TRect& Board, int C, int R) {
    const int columns = Board.Columns, rows = Board.Rows;
    // k counts board widths, shifted by an even number so that its parity is kept. The shift makes
    // the dividend non-negative, since C++ division truncates towards zero. With 7 columns, column
    // 0 gives 13 / 7 = 1, odd and thus mirrored; column 15 gives 238 / 7 = 34, even and thus
    // straight.
    const int k = (2 * (std::abs(C) + 1) * columns + C - 1) / columns;
    const int s = 1 - 2 * (k % 2);
    // 2 * R - 1 - rows is twice the distance from the middle row, which keeps half rows in whole
    // numbers. The result is R for s = 1 and rows + 1 - R for s = -1; the halving is exact in both
    // cases.
    const int mirrored = (s * (2 * R - 1 - rows) + rows + 1) / 2;
    // The qualified call picks the plain lattice's rule even if the board overrides it. It brings
    // the column, and a mirrored row that is off the board, back into range.
    return Board.TRect::PointIndex(C, mirrored);
}

TEST(UMoebius, PointIndexMirrorsColumnsAnOddNumberOfWidthsAway) {
    auto board = NewBoard<TMoebius>(7, 5);
    const int C = 7, R = 5;
    struct Case {
        int Column, Row, Index;
    };
    // An index is (column - 1) * 5 + row - 1. In the last case column 10 is one width out, so row
    // 7 mirrors to 6 - 7 = -1, which wraps to row 4 of column 3.
    const Case cases[] = {
        {0, 1, C * R - 1},        // column C mirrored
        {C + 1, 1, R - 1},        // column 1 mirrored
        {2 * C + 1, 1, 0},        // column 1 straight
        {-C, 1, (C - 1) * R},     // column C straight
        {1 - C, 2, R - 2},        // column 1 mirrored
        {0, 0, (C - 1) * R},      // row 0 of a mirrored column is its row 1
        {3, 4, At(*board, 3, 4)}, // on the board: as the plain lattice
        {C + 3, R + 2, At(*board, 3, R - 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board->PointIndex(c.Column, c.Row), c.Index) << c.Column << "," << c.Row;
}

TEST(UMoebius, PointIndexMatchesTheStepwiseRuleOnRandomPairs) {
    std::mt19937 random(20240611);
    // Coordinates up to 25000 lie many widths away on both sides, so negative columns and high
    // turn counts are met. Rows come out from 2 to 51.
    std::uniform_int_distribution<int> size(2, 100), coordinate(-25000, 25000);
    for (int trial = 0; trial < 200; ++trial) {
        auto moebius = NewBoard<TMoebius>(size(random), size(random) % 50 + 2);
        // The Klein board takes the same size, since one reference serves both: rows off the board
        // wrap alike in the two classes.
        auto klein = NewBoard<TKlein>(moebius->Columns, moebius->Rows);
        for (int i = 0; i < 200; ++i) {
            const int c = coordinate(random), r = coordinate(random);
            ASSERT_EQ(moebius->PointIndex(c, r), ReferencePointIndex(*moebius, c, r));
            ASSERT_EQ(klein->PointIndex(c, r), ReferencePointIndex(*klein, c, r));
        }
    }
}

TEST(UMoebius, EvenRowsHaveNoFixedRow) {
    auto board = NewBoard<TMoebius>(5, 6);
    // With 6 rows, row r meets 7 - r, which can't equal r; with 7 rows, row 4 meets itself.
    for (int r = 1; r <= 6; ++r)
        EXPECT_NE(board->PointIndex(6, r), At(*board, 1, r));
    auto odd = NewBoard<TMoebius>(5, 7);
    EXPECT_EQ(odd->PointIndex(6, 4), At(*odd, 1, 4));
}

TEST(UMoebius, GroupCrossesTheSeamIntoTheLastRow) {
    auto board = NewBoard<TMoebius>(5, 4);
    board->NewGame(TStone::Black);
    for (int c = 1; c <= 5; ++c) {
        ASSERT_TRUE(board->PlayStone(At(*board, c, 1), false));
    }
    // Black fills row 1; the seam neighbour of (5, 1) is (1, 4).
    EXPECT_TRUE(Linked(*board, At(*board, 5, 1), At(*board, 1, 4)));
    // The side is set by hand because plays with false leave the turn where it is, which lets one
    // colour fill a whole row.
    board->Position().ToMove = TStone::White;
    // White fills row 2 and then the rest of row 4 except (1, 4) leaves black one liberty.
    for (int c = 1; c <= 5; ++c)
        ASSERT_TRUE(board->PlayStone(At(*board, c, 2), false));
    // This also takes (5, 4), which touches (1, 1) through the seam. The black row is then left
    // with (1, 4), its liberty at the other end.
    for (int c = 2; c <= 5; ++c)
        ASSERT_TRUE(board->PlayStone(At(*board, c, 4), false));
    EXPECT_EQ(board->Position().Colours[static_cast<std::size_t>(At(*board, 1, 1))], TStone::Black);
    ASSERT_TRUE(board->PlayStone(At(*board, 1, 4), false));
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(board->Position().Colours[static_cast<std::size_t>(At(*board, c, 1))],
                  TStone::Empty);
}

// Works for either twisted board, which the tests pass in, so the fixture holds nothing but the
// image.
class TwistedDrawing : public ::testing::Test {
protected:
    TRecordingImage Image{400, 400};

    static TPoint Cell(const TRect& Board, int C, int R) {
        return ScreenOf(Board, Board.ViewIndex(C, R));
    }
    std::vector<TCanvasCall> Redraw(TRect& Board) {
        Image.Surface.Calls.clear();
        Board.Draw(Image, false, false, false);
        return Image.Surface.Calls;
    }
    // The row whose height a stub of row R ends at: where the seam neighbour is shown.
    static int StubRow(const TRect& Board, int R) {
        const int rows = Board.Rows;
        // The vertical offset counts twice: once from screen row to board row, and once more from
        // the mirrored row back to the screen. The second % brings a negative remainder into
        // range. With 4 rows and offset 1, row 1 gives (4 - 1 - 2) % 4 = 1, so row 2.
        return 1 + (((rows - R - 2 * Board.OffsetY) % rows) + rows) % rows;
    }
    void ExpectCrossedStubs(TRect& Board) {
        // Expects the side stubs to be recorded first, left then right for each row from the top;
        // stubs of other edges may follow.
        const auto segments = Segments(Redraw(Board));
        const int C = Board.Columns;
        for (int r = 1; r <= Board.Rows; ++r) {
            const int m = StubRow(Board, r);
            const TSegment left = segments[static_cast<std::size_t>(2 * (r - 1))];
            const TSegment right = segments[static_cast<std::size_t>(2 * (r - 1) + 1)];
            EXPECT_EQ(left.From, Cell(Board, 1, r));
            EXPECT_EQ(left.To,
                      (TPoint{Beyond(Cell(Board, 1, r), Cell(Board, 2, r)).X, Cell(Board, 1, m).Y}))
                << r;
            EXPECT_EQ(right.From, Cell(Board, C, r));
            EXPECT_EQ(right.To, (TPoint{Beyond(Cell(Board, C, r), Cell(Board, C - 1, r)).X,
                                        Cell(Board, C, m).Y}))
                << r;
        }
    }
};

TEST_F(TwistedDrawing, MoebiusStubsCrossToTheMirroredRow) {
    auto board = NewBoard<TMoebius>(5, 4);
    board->NewGame(TStone::Black);
    ExpectCrossedStubs(*board);
    board->Scroll(-2, 0);
    ExpectCrossedStubs(*board);
}

TEST_F(TwistedDrawing, KleinStubsMoveWithTheVerticalScroll) {
    auto board = NewBoard<TKlein>(5, 4);
    board->NewGame(TStone::Black);
    ExpectCrossedStubs(*board);
    board->Scroll(1, 1);
    EXPECT_EQ(StubRow(*board, 1), 2);
    ExpectCrossedStubs(*board);
    // Top and bottom stubs stay vertical.
    const auto segments = Segments(Image.Surface.Calls);
    ASSERT_EQ(segments.size(), 8u + 10u);
    for (std::size_t k = 8; k < segments.size(); ++k)
        EXPECT_EQ(segments[k].From.X, segments[k].To.X);
}

TEST_F(TwistedDrawing, ScrolledPastTheSeamShowsTheColumnUpsideDown) {
    auto board = NewBoard<TMoebius>(5, 4);
    board->NewGame(TStone::Black);
    board->Scroll(-1, 0);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(board->ViewIndex(1, r), At(*board, 5, 5 - r));
        EXPECT_TRUE(Linked(*board, board->ViewIndex(1, r), board->ViewIndex(2, r)));
    }
    // Scrolls add up: -1 + 6 is one full width, so the same columns are shown upside down. Five
    // more make two widths, and the plain view is back.
    board->Scroll(1 + 5, 0);
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(board->ViewIndex(c, r), At(*board, c, 5 - r));
    board->Scroll(5, 0);
    EXPECT_EQ(board->ViewIndex(2, 1), At(*board, 2, 1));
}

TEST_F(TwistedDrawing, EveryGridLineIsALinkWhateverTheScroll) {
    auto board = NewBoard<TKlein>(6, 5);
    // The scrolls accumulate to (0, 0), (-1, 0), (2, 2), (-6, -5) and (0, -5). Cells side by side
    // on the screen are joined by a drawn line, so they must be linked wherever the seam falls.
    for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {3, 2}, {-8, -7}, {6, 0}}) {
        board->Scroll(dx, dy);
        for (int c = 1; c <= 6; ++c)
            for (int r = 1; r <= 5; ++r) {
                if (c < 6) {
                    EXPECT_TRUE(Linked(*board, board->ViewIndex(c, r), board->ViewIndex(c + 1, r)));
                }
                if (r < 5) {
                    EXPECT_TRUE(Linked(*board, board->ViewIndex(c, r), board->ViewIndex(c, r + 1)));
                }
            }
    }
}

TEST_F(TwistedDrawing, GhostsExtendEachRowStraight) {
    auto board = NewBoard<TMoebius>(5, 4);
    board->NewGame(TStone::Black);
    ASSERT_TRUE(board->PlayStone(At(*board, 5, 1), true));
    auto discs = Discs(Redraw(*board));
    std::sort(discs.begin(), discs.end());
    // The ghost sits left of column 1 in row 1, where the stub of row 4 ends: (5, 1) is
    // the seam neighbour of (1, 4).
    std::vector<TDisc> expected{
        {Cell(*board, 5, 1).X, Cell(*board, 5, 1).Y, clBlack},
        {Beyond(Cell(*board, 1, 1), Cell(*board, 2, 1)).X, Cell(*board, 1, 1).Y, clBlack}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(discs, expected);
    const auto segments = Segments(Image.Surface.Calls);
    // Segment 6 is the left stub of row 4. After sorting by X, expected[0] is the ghost, as it
    // lies left of column 1, so the stub must end at its centre.
    EXPECT_EQ(segments[6].To, (TPoint{expected[0].X, expected[0].Y}));
}

} // namespace
