/*
 * Checks the rectangular board through TSquare: where points sit on the lattice, how column and
 * row numbers wrap, and how background and grid are drawn. Scroll changes which point ViewIndex
 * gives for a cell, and Project then writes that cell's place into the point's U and V, while
 * Location serves as the unscrolled reference. The drawing tests start a game, draw into a
 * recording image and look at the fills and polygons in the order they were made.
 */
#include "flat/URect.h"
#include "flat/FlatTestSupport.h"
#include "flat/USquare.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

namespace {

TEST(URect, LatticeSpansTheLongerSideWithMargins) {
    // Span is the longer side plus 2, lines lie 2 / Span apart, and the extents reach one spacing
    // past the outer lines. For 19 by 9, Span is 21, the rows run from -8 / 21 to 8 / 21, and
    // ExtentBottom is 10 / 21.
    struct Case {
        int Columns, Rows, Span;
        double FirstX, FirstY, ExtentRight, ExtentBottom;
    };
    const Case cases[] = {
        {19, 19, 21, -18.0 / 21, -18.0 / 21, 20.0 / 21, 20.0 / 21},
        {19, 9, 21, -18.0 / 21, -8.0 / 21, 20.0 / 21, 10.0 / 21},
        {9, 19, 21, -8.0 / 21, -18.0 / 21, 10.0 / 21, 20.0 / 21},
        {2, 2, 4, -1.0 / 4, -1.0 / 4, 3.0 / 4, 3.0 / 4},
    };
    for (const Case& c : cases) {
        auto board = NewBoard<TSquare>(c.Columns, c.Rows);
        SCOPED_TRACE(board->Description);
        EXPECT_EQ(board->Span, c.Span);
        EXPECT_EQ(board->PointCount, c.Columns * c.Rows);
        EXPECT_DOUBLE_EQ(board->Points[0].Location.x, c.FirstX);
        EXPECT_DOUBLE_EQ(board->Points[0].Location.y, c.FirstY);
        const TVector3 last =
            board->Points[static_cast<std::size_t>(board->PointCount - 1)].Location;
        EXPECT_DOUBLE_EQ(last.x, -c.FirstX);
        EXPECT_DOUBLE_EQ(last.y, -c.FirstY);
        EXPECT_DOUBLE_EQ(board->ExtentRight, c.ExtentRight);
        EXPECT_DOUBLE_EQ(board->ExtentLeft, -c.ExtentRight);
        EXPECT_DOUBLE_EQ(board->ExtentBottom, c.ExtentBottom);
        EXPECT_DOUBLE_EQ(board->ExtentTop, -c.ExtentBottom);
    }
}

TEST(URect, PointsAreNumberedColumnByColumn) {
    // Unequal sides expose a mix-up of columns and rows: with 3 rows, column 2 starts at point 3.
    auto board = NewBoard<TSquare>(4, 3);
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 3; ++r) {
            const TVector3 p =
                board->Points[static_cast<std::size_t>((c - 1) * 3 + r - 1)].Location;
            EXPECT_DOUBLE_EQ(p.x, (2.0 * c - 5) / 6);
            EXPECT_DOUBLE_EQ(p.y, (2.0 * r - 4) / 6);
        }
}

TEST(URect, PointIndexWrapsAnyPair) {
    auto board = NewBoard<TSquare>(7, 5);
    const int C = 7, R = 5;
    struct Case {
        int Column, Row, Index;
    };
    // Columns wrap with period 7 and rows with period 5. The pair (23, -6) becomes column 2, row
    // 4, so index 5 + 3 = 8. The last case adds C between two remainders because % keeps the sign
    // of the dividend in C++: -1000001 % 7 is -2, which turns into 5 and so column 6.
    const Case cases[] = {
        {1, 1, 0},
        {2, 1, R},
        {0, 1, (C - 1) * R},
        {C + 1, R + 1, 0},
        {-C, 0, C * R - 1},
        {C, R, C * R - 1},
        {3 * C + 2, -2 * R + 4, R + 3},
        {-1000000, 1000000, At(*board, 1 + ((-1000000 - 1) % C + C) % C, 5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board->PointIndex(c.Column, c.Row), c.Index) << c.Column << "," << c.Row;
}

TEST(URect, WrapStaysInRangeWithThePeriod) {
    auto board = NewBoard<TSquare>(7, 5);
    for (int c = -30; c <= 30; ++c) {
        EXPECT_GE(board->WrapColumn(c), 1);
        EXPECT_LE(board->WrapColumn(c), 7);
        EXPECT_EQ(board->WrapColumn(c), board->WrapColumn(c + 7));
        EXPECT_EQ(board->WrapRow(c), board->WrapRow(c - 5));
    }
    // Numbers start at 1, so 0 lies one step before the first column and lands on the last; -7
    // does the same a full turn earlier.
    EXPECT_EQ(board->WrapColumn(0), 7);
    EXPECT_EQ(board->WrapColumn(8), 1);
    EXPECT_EQ(board->WrapColumn(-7), 7);
    // Offsets far beyond anything the scroll bars give still wrap instead of overflowing.
    EXPECT_EQ(board->WrapColumn(INT32_MIN), 1 + static_cast<int>(((INT32_MIN - 1LL) % 7 + 7) % 7));
    EXPECT_EQ(board->WrapRow(INT32_MAX), 1 + static_cast<int>((INT32_MAX - 1LL) % 5));
}

TEST(URect, ScrollShiftsWhichPointEachCellShows) {
    auto board = NewBoard<TSquare>(3, 2);
    // Cell 1 now shows column 0, which wraps to column 3, and with 2 rows per column that one
    // starts at point 4. Cell 2 shows column 1, so point 0.
    board->Scroll(-1, 0);
    EXPECT_EQ(board->ViewIndex(1, 1), 4);
    EXPECT_EQ(board->ViewIndex(2, 1), 0);
    board->Project();
    // Point 4 (column 3) is now laid out in cell 1, point 0 in cell 2.
    EXPECT_DOUBLE_EQ(board->Points[4].U, board->Points[0].Location.x);
    EXPECT_DOUBLE_EQ(board->Points[0].U, board->Points[2].Location.x);
    EXPECT_DOUBLE_EQ(board->Points[4].V, board->Points[0].Location.y);
}

TEST(URect, ScrollThereAndBackRestoresTheLayout) {
    auto board = NewBoard<TSquare>(6, 4);
    board->Project();
    std::vector<std::pair<double, double>> before;
    for (int i = 0; i < board->PointCount; ++i)
        before.emplace_back(board->Points[static_cast<std::size_t>(i)].U,
                            board->Points[static_cast<std::size_t>(i)].V);
    board->Scroll(5, -3);
    board->Project();
    // Without this, a Scroll that did nothing would pass the checks below. After the shift by 5,
    // point 0 is shown in column 2 of 6.
    EXPECT_NE(board->Points[0].U, before[0].first);
    board->Scroll(-5, 3);
    board->Project();
    for (int i = 0; i < board->PointCount; ++i) {
        EXPECT_EQ(board->Points[static_cast<std::size_t>(i)].U,
                  before[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(board->Points[static_cast<std::size_t>(i)].V,
                  before[static_cast<std::size_t>(i)].second);
    }
}

TEST(URect, ProjectGivesEveryPointOneCell) {
    auto board = NewBoard<TSquare>(5, 4);
    // Both offsets go past the board: 7 acts as 2 over 5 columns and -9 as 3 over 4 rows. If two
    // points shared a cell, the set would hold fewer than 20 entries.
    board->Scroll(7, -9);
    board->Project();
    std::set<std::pair<double, double>> cells;
    for (int i = 0; i < board->PointCount; ++i)
        cells.emplace(board->Points[static_cast<std::size_t>(i)].U,
                      board->Points[static_cast<std::size_t>(i)].V);
    EXPECT_EQ(cells.size(), 20u);
}

TEST(URect, BoardRectCoversOneSpacingBeyondTheLines) {
    auto board = NewBoard<TSquare>(19, 19);
    board->NewGame(TStone::Black);
    TRecordingImage image(600, 400);
    board->Draw(image, false, false, false);
    // The scale is half the shorter image side. The rectangle is centred on (300, 200) and reaches
    // 200 * 20 / 21, rounded to 190, to each side.
    EXPECT_DOUBLE_EQ(board->Scale, 200);
    EXPECT_EQ(board->BoardRect, (TBox{110, 10, 490, 390}));
}

TEST(URect, BackgroundIsWoodWithoutBitmaps) {
    auto board = NewBoard<TSquare>(9, 9);
    board->NewGame(TStone::Black);
    TRecordingImage image(500, 500);
    board->Draw(image, false, false, false);
    const auto fills = image.Surface.Of("FillRect");
    ASSERT_EQ(fills.size(), 2u); // the clearing, then the board
    const TBox r = board->BoardRect;
    EXPECT_EQ(fills[1].Args, (std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}));
    EXPECT_EQ(fills[1].Brush.Color, WoodColour);
    EXPECT_EQ(fills[1].Pen.Color, WoodColour);
    EXPECT_EQ(fills[1].Brush.Bitmap, nullptr);
}

TEST(URect, BackgroundUsesTheTextureWithBitmaps) {
    TBitmapSlot texture(BoardTexture, std::make_unique<TFakeBitmap>(64, 64));
    auto board = NewBoard<TSquare>(9, 9);
    board->NewGame(TStone::Black);
    TRecordingImage image(500, 500);
    board->Draw(image, false, true, false);
    const auto fills = image.Surface.Of("FillRect");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].Brush.Bitmap, Bitmaps[BoardTexture].get());
    EXPECT_EQ(fills[1].Pen.Color, clBtnFace); // the pen keeps the clearing colour
    // Background and grid share one canvas, so the texture must be out of the brush by the time
    // the cells are drawn.
    for (const auto& polygon : image.Surface.Of("Polygon"))
        EXPECT_EQ(polygon.Brush.Bitmap, nullptr);
}

TEST(URect, MissingTextureFallsBackToWood) {
    // A bitmap of zero size fills the slot but has nothing to paint with, so it must count as
    // missing.
    TBitmapSlot texture(BoardTexture, std::make_unique<TFakeBitmap>(0, 0));
    auto board = NewBoard<TSquare>(9, 9);
    board->NewGame(TStone::Black);
    TRecordingImage image(500, 500);
    board->Draw(image, false, true, false);
    const auto fills = image.Surface.Of("FillRect");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].Brush.Bitmap, nullptr);
    EXPECT_EQ(fills[1].Brush.Color, WoodColour);
}

TEST(URect, GridIsOneOutlinePerCellThroughTheView) {
    auto board = NewBoard<TSquare>(4, 3);
    board->NewGame(TStone::Black);
    board->Scroll(1, 2); // the grid stays, only the points in it move
    TRecordingImage image(400, 400);
    board->Draw(image, false, false, false);
    const auto polygons = image.Surface.Of("Polygon");
    ASSERT_EQ(polygons.size(), 6u);
    std::size_t k = 0;
    for (int a = 1; a < 4; ++a)
        for (int c = 1; c < 3; ++c, ++k) {
            std::vector<int> expected;
            // Corners run top left, bottom left, bottom right, top right. ViewIndex is needed
            // because the points have been scrolled; plain indices would name points that are now
            // laid out in other cells.
            for (auto [dc, dr] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
                const TPoint p = ScreenOf(*board, board->ViewIndex(a + dc, c + dr));
                expected.push_back(p.X);
                expected.push_back(p.Y);
            }
            EXPECT_EQ(polygons[k].Args, expected);
            // Cell (a, c) sits where the unscrolled lattice has it.
            const TPoint corner = {polygons[k].Args[0], polygons[k].Args[1]};
            // With a scale of 200, cell (1, 1) has its corner at x = 200 - 100 = 100 and y = 200 -
            // 67 = 133, wherever the points have moved.
            EXPECT_EQ(corner.X, 200 + Round(board->Scale * (2.0 * a - 5) / 6));
            EXPECT_EQ(corner.Y, 200 + Round(board->Scale * (2.0 * c - 4) / 6));
            EXPECT_EQ(polygons[k].Pen, (TPen{clBlack, board->LineWidth()}));
            EXPECT_EQ(polygons[k].Brush.Style, TBrushStyle::Clear);
            EXPECT_EQ(polygons[k].Brush.Color, clGreen);
        }
}

TEST(URect, GridLeavesThinPenAndSolidGreenBrush) {
    auto board = NewBoard<TSquare>(4, 4);
    board->NewGame(TStone::Black);
    TRecordingImage image(400, 400);
    board->Draw(image, false, false, false);
    TCanvas& canvas = image.Canvas();
    EXPECT_EQ(canvas.Pen, (TPen{clBlack, 1}));
    // A side of 4 has no star points, so the grid's brush is still in place at the end; star
    // points would leave it black.
    EXPECT_EQ(canvas.Brush.Style, TBrushStyle::Solid);
    EXPECT_EQ(canvas.Brush.Color, clGreen);
}

TEST(URect, TwoByTwoDrawsOneCell) {
    auto board = NewBoard<TSquare>(2, 2);
    board->NewGame(TStone::Black);
    TRecordingImage image(300, 300);
    board->Draw(image, false, false, false);
    EXPECT_EQ(image.Surface.Of("Polygon").size(), 1u);
}

} // namespace

namespace {

TEST(URect, BoardRectFollowsTheScaleThatLayoutSettlesOn) {
    TBitmapSlot texture(BoardTexture, std::make_unique<TFakeBitmap>(64, 64));
    auto board = NewBoard<TSquare>(9, 9);
    board->NewGame(TStone::Black);
    TRecordingImage image(720, 720);
    board->Draw(image, false, true, false);
    ASSERT_NE(board->Scale, 360); // shrunk so that stones draw the pictures at their own size
    // The extent of a 9 by 9 board is 10 / 11. A rectangle worked out from 360, before the scale
    // shrank, would end at 360 + 327 = 687 and fail here.
    EXPECT_EQ(board->BoardRect.Right, 360 + Round(board->Scale * 10 / 11));
    EXPECT_EQ(board->BoardRect.Top, 360 - Round(board->Scale * 10 / 11));
}

} // namespace
