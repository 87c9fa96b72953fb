/*
 * Checks the octagon board and its diamond variant against geometry worked out independently here.
 * ReferenceCells rebuilds a shape cell by cell, columns outside and rows inside, so a cell's place
 * in its list is its point number; links, locations and corners are compared through that number.
 * The ShapeDrawing tests start a game, draw into a recording image and compare the recorded
 * polygons or segments with coordinates computed from the board's corners and scale. Those
 * expectations are computed after Draw, which fits the scale to the image.
 */
#include "flat/UOctagon.h"
#include "flat/FlatTestSupport.h"
#include "flat/UDiamond.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

using TCell = std::pair<int, int>;

// The cells of the octagon's points in numbering order, found by testing every cell of
// the square against the cut triangles.
std::vector<TCell> ReferenceCells(int Width, int Cut) {
    std::vector<TCell> cells;
    for (int i = 1; i <= Width; ++i)
        for (int j = 1; j <= Width; ++j) {
            const int fromLeft = i - 1, fromRight = Width - i, fromTop = j - 1,
                      fromBottom = Width - j;
            // Taking the nearer side in both directions folds the four corners into one test. With
            // Width 19 and Cut 5, cell (1, 5) gives 0 + 4 < 5 and is cut, while (1, 6) gives 5 and
            // stays.
            const bool cut = std::min(fromLeft, fromRight) + std::min(fromTop, fromBottom) < Cut;
            if (!cut)
                cells.emplace_back(i, j);
        }
    return cells;
}

std::unique_ptr<TOctagon> MakeShape(bool Diamond, int Width, int Cut) {
    if (Diamond)
        return NewBoard<TDiamond>(Width);
    return NewBoard<TOctagon>(Width, Cut);
}

// Points number Width * Width - 2 * Cut * (Cut + 1), and links 2 * (points - Width), because each
// row and each column has one link fewer than points. For 19 and 5 that is 361 - 60 = 301 points
// and 2 * (301 - 19) = 564 links.
TEST(UOctagon, CountsCornersAndDescriptions) {
    struct Case {
        bool Diamond;
        int Width, Cut, Points, Links;
        std::array<int, 8> Corners;
        std::string Description;
    };
    // Corners come in pairs, one per straight side: left, bottom, right, top. For 19 and 5 the
    // first five columns hold 9 + 11 + 13 + 15 + 17 = 65 points, so column 6 runs from point 65 to
    // 83. A side of one point, as in the plus shape, names it twice.
    const Case cases[] = {
        {false,
         19,
         5,
         301,
         564,
         {0, 8, 83, 235, 300, 292, 217, 65},
         "19 by 19 with triangle of side 5 cut from each corner."},
        {false,
         3,
         1,
         5,
         4,
         {0, 0, 3, 3, 4, 4, 1, 1},
         "3 by 3 with triangle of side 1 cut from each corner."},
        {false,
         100,
         1,
         9996,
         2 * (9996 - 100),
         {0, 97, 197, 9897, 9995, 9898, 9798, 98},
         "100 by 100 with triangle of side 1 cut from each corner."},
        {true,
         19,
         9,
         181,
         324,
         {0, 0, 99, 99, 180, 180, 81, 81},
         "Grid rotated 45 degrees, diagonal axes of length 19."},
        {true,
         6,
         2,
         24,
         2 * (24 - 6),
         {0, 1, 11, 17, 23, 22, 12, 6},
         "Grid rotated 45 degrees, diagonal axes of length 6."},
        {true,
         2,
         0,
         4,
         4,
         {0, 1, 1, 3, 3, 2, 2, 0},
         "Grid rotated 45 degrees, diagonal axes of length 2."},
    };
    for (const Case& c : cases) {
        auto board = MakeShape(c.Diamond, c.Width, c.Cut);
        SCOPED_TRACE(board->Description);
        EXPECT_EQ(board->Width, c.Width);
        EXPECT_EQ(board->Cut, c.Cut);
        EXPECT_EQ(board->PointCount, c.Points);
        EXPECT_EQ(LinkCount(*board), c.Links);
        EXPECT_EQ(board->Corners, c.Corners);
        EXPECT_EQ(board->Description, c.Description);
    }
}

// Numbering runs down the columns: 0 is the left arm, 1 to 3 the middle column, 4 the right arm.
// The centre lists its links as above, left, below, right, hence 1, 0, 3, 4.
TEST(UOctagon, PlusShapeHasOneCentre) {
    auto board = NewBoard<TOctagon>(3, 1);
    EXPECT_EQ(NeighbourList(*board, 2), (std::vector{1, 0, 3, 4}));
    for (int p : {0, 1, 3, 4})
        EXPECT_EQ(NeighbourList(*board, p), (std::vector{2}));
}

TEST(UOctagon, DiamondColumnsGrowAndShrink) {
    auto board = NewBoard<TDiamond>(6);
    std::map<double, int> perColumn; // the columns lie on the diagonals x + y = const
    const double f = 1 - 1.5 / 6;
    for (int i = 0; i < board->PointCount; ++i) {
        const TVector3 p = board->Points[static_cast<std::size_t>(i)].Location;
        // Turning takes a lattice place (x, y) to f * (x + y) and f * (x - y), so the sum of the
        // two is 2 * f * x and depends on the column alone. Scaled by 7.5, the width plus 1.5, the
        // columns land on -5, -3 and so on up to 5. Rounding keeps floating-point noise from
        // splitting a column over several map keys.
        ++perColumn[std::round((p.x + p.y) / (2 * f) * 7.5 * 1000) / 1000];
    }
    std::vector<int> sizes;
    for (auto [column, count] : perColumn)
        sizes.push_back(count);
    EXPECT_EQ(sizes, (std::vector{2, 4, 6, 6, 4, 2}));
}

TEST(UOctagon, EveryAdmittedShapeLinksItsLatticeNeighbours) {
    // Each width gets the smallest cut, the largest and one between; a few widths then get every
    // cut. The largest, (w - 1) / 2, leaves one point on a straight side for odd widths and two
    // for even ones. Pairs that occur twice merely repeat the check.
    std::vector<std::pair<int, int>> shapes;
    for (int w = 3; w <= 100; ++w)
        for (int cut : {1, (w - 1) / 2, (w - 1) / 4 + 1})
            shapes.emplace_back(w, cut);
    for (int w : {3, 4, 5, 10, 17, 100})
        for (int cut = 1; cut <= (w - 1) / 2; ++cut)
            shapes.emplace_back(w, cut);
    for (auto [w, cut] : shapes) {
        SCOPED_TRACE(std::to_string(w) + "/" + std::to_string(cut));
        auto board = NewBoard<TOctagon>(w, cut);
        const std::vector<TCell> cells = ReferenceCells(w, cut);
        ASSERT_EQ(board->PointCount, static_cast<int>(cells.size()));
        std::map<TCell, int> index;
        for (std::size_t n = 0; n < cells.size(); ++n)
            index[cells[n]] = static_cast<int>(n);
        for (std::size_t n = 0; n < cells.size(); ++n) {
            auto [i, j] = cells[n];
            // Above, left, below, right: the order the links are made in.
            std::vector<int> expected;
            // Cells off the square or inside a cut triangle are not in index. Asking contains
            // first matters, because [] alone would insert them as point 0.
            for (TCell next : {TCell{i, j - 1}, TCell{i - 1, j}, TCell{i, j + 1}, TCell{i + 1, j}})
                if (index.contains(next))
                    expected.push_back(index[next]);
            ASSERT_EQ(NeighbourList(*board, static_cast<int>(n)), expected) << i << "," << j;
            const TVector3 p = board->Points[n].Location;
            // Columns lie 2 / (w + 1.5) apart and are centred on 0: for w = 3 they are at -2, 0
            // and 2 over 4.5.
            ASSERT_DOUBLE_EQ(p.x, (2 * i - 1 - w) / (w + 1.5));
            ASSERT_DOUBLE_EQ(p.y, (2 * j - 1 - w) / (w + 1.5));
        }
        const std::array<TCell, 8> corners{{{1, cut + 1},
                                            {1, w - cut},
                                            {cut + 1, w},
                                            {w - cut, w},
                                            {w, w - cut},
                                            {w, cut + 1},
                                            {w - cut, 1},
                                            {cut + 1, 1}}};
        for (std::size_t k = 0; k < 8; ++k)
            ASSERT_EQ(board->Corners[k], index[corners[k]]) << k;
        board->NewGame(TStone::Black);
        ASSERT_TRUE(board->PlayStone(board->Corners[3], true));
        TNullImage image(300, 300);
        board->Draw(image, false, false, true);
    }
}

TEST(UOctagon, EveryDiamondSizeBuildsAndPlays) {
    for (int size = 2; size <= 100; ++size) {
        auto board = NewBoard<TDiamond>(size);
        // This is the largest cut the width allows: size 6 gets 2 and keeps 36 - 12 = 24 points,
        // size 2 gets 0 and keeps all four.
        const int cut = (size - 1) / 2;
        ASSERT_EQ(board->PointCount, size * size - 2 * cut * (cut + 1));
        board->NewGame(TStone::Black);
        ASSERT_TRUE(board->PlayStone(board->Corners[5], true));
        TNullImage image(300, 300);
        board->Draw(image, false, true, true);
    }
}

TEST(UOctagon, OddDiamondStandsAsAnUprightSquare) {
    auto board = NewBoard<TDiamond>(19);
    // Point 0 is lattice cell (1, 10), at x = -18 / 20.5 and y = 0. The turn makes both its
    // coordinates f * x, so a tip of the diamond becomes a corner of an upright square whose half
    // side is about 0.81.
    const double f = 1 - 1.5 / 19, half = f * 18 / 20.5;
    // The ends of the left side and of the bottom side are the square's corners.
    const TVector3 first = board->Points[0].Location, bottom = board->Points[99].Location;
    EXPECT_DOUBLE_EQ(first.x, -half);
    EXPECT_DOUBLE_EQ(first.y, -half);
    EXPECT_DOUBLE_EQ(bottom.x, half);
    EXPECT_NEAR(bottom.y, -half, 1e-12);
    EXPECT_DOUBLE_EQ(board->Points[180].Location.x, half);
    EXPECT_DOUBLE_EQ(board->Points[180].Location.y, half);
    EXPECT_EQ(board->Points[0].U, first.x);
    EXPECT_EQ(board->Points[0].V, first.y);
}

TEST(UOctagon, DiamondOfTwoStandsOnACorner) {
    auto board = NewBoard<TDiamond>(2);
    // With f = 0.25, the places at plus or minus 1 / 3.5 turn so that one coordinate cancels and
    // the other doubles, which gives d = 0.143.
    const double d = 2 * 0.25 / 3.5; // f * 2 / (Width + 1.5)
    const std::array<std::pair<double, double>, 4> expected{{{-d, 0}, {0, -d}, {0, d}, {d, 0}}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(board->Points[i].Location.x, expected[i].first, 1e-12) << i;
        EXPECT_NEAR(board->Points[i].Location.y, expected[i].second, 1e-12) << i;
    }
}

class ShapeDrawing : public ::testing::Test {
protected:
    TRecordingImage Image{600, 600};

    std::vector<int> ExpectedOutline(const TOctagon& Board, bool Turned) {
        // a moves a straight side outwards and b lengthens it at both ends. With this b the cut
        // sides move out by (a + b) / sqrt(2) = a too, so the margin is the same all round.
        const double a = 2 * Board.Scale / Board.Width, b = (std::sqrt(2.0) - 1) * a;
        const double offsets[8][2] = {{-a, -b}, {-a, b}, {-b, a}, {b, a},
                                      {a, b},   {a, -b}, {b, -a}, {-b, -a}};
        const double f = Turned ? 1 - 1.5 / Board.Width : 1;
        std::vector<int> outline;
        for (int k = 0; k < 8; ++k) {
            double dx = offsets[k][0], dy = offsets[k][1];
            if (Turned) {
                // Keeps the old dx, which the next line overwrites while dy still needs it. The
                // margin goes through the same turn as the diamond's points.
                const double x = dx;
                dx = f * (x + dy);
                dy = f * (x - dy);
            }
            // The offset is rounded by itself and added to the corner's pixel; rounding the exact
            // sum once could end a pixel away.
            const TPoint p = ScreenOf(Board, Board.Corners[static_cast<std::size_t>(k)]);
            outline.push_back(p.X + Round(dx));
            outline.push_back(p.Y + Round(dy));
        }
        return outline;
    }
};

TEST_F(ShapeDrawing, OctagonBackgroundIsTheGrownOutline) {
    auto board = NewBoard<TOctagon>(19, 5);
    board->NewGame(TStone::Black);
    board->Draw(Image, false, false, false);
    EXPECT_DOUBLE_EQ(board->Scale, 300);
    const auto polygons = Image.Surface.Of("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].Args, ExpectedOutline(*board, false));
    // a = 31.6 and b = 13.1 pixels: the top-left corner lies 32 left and 13 up of point 0.
    EXPECT_EQ(polygons[0].Args[0], ScreenOf(*board, 0).X - 32);
    EXPECT_EQ(polygons[0].Args[1], ScreenOf(*board, 0).Y - 13);
    EXPECT_EQ(polygons[0].Brush.Color, WoodColour);
    EXPECT_EQ(polygons[0].Pen.Color, WoodColour);
    EXPECT_EQ(polygons[0].Brush.Bitmap, nullptr);
}

TEST_F(ShapeDrawing, DiamondBackgroundTurnsWithThePoints) {
    auto board = NewBoard<TDiamond>(19);
    board->NewGame(TStone::Black);
    board->Draw(Image, false, false, false);
    const auto polygons = Image.Surface.Of("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].Args, ExpectedOutline(*board, true));
}

TEST_F(ShapeDrawing, TextureFillsTheOutlineAndIsDroppedAfter) {
    TBitmapSlot texture(BoardTexture, std::make_unique<TFakeBitmap>(32, 32));
    auto board = NewBoard<TOctagon>(9, 2);
    board->NewGame(TStone::Black);
    board->Draw(Image, false, true, false);
    const auto polygons = Image.Surface.Of("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].Brush.Bitmap, Bitmaps[BoardTexture].get());
    EXPECT_EQ(polygons[0].Pen.Color, clBtnFace);
    // Later drawing uses the same canvas, so a texture left in the brush would show up in the next
    // filled shape.
    EXPECT_EQ(Image.Canvas().Brush.Bitmap, nullptr);
}

// The bitmap flag is on, but this test puts nothing into the texture slot, so the fill must be the
// same as with the flag off.
TEST_F(ShapeDrawing, MissingTextureFallsBackToWood) {
    auto board = NewBoard<TOctagon>(9, 2);
    board->NewGame(TStone::Black);
    board->Draw(Image, false, true, false);
    const auto polygons = Image.Surface.Of("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].Brush.Bitmap, nullptr);
    EXPECT_EQ(polygons[0].Brush.Color, WoodColour);
}

TEST_F(ShapeDrawing, LinesDrawEveryLinkOnceAndLeaveTheBrush) {
    auto board = NewBoard<TOctagon>(7, 2);
    board->NewGame(TStone::Black);
    board->Draw(Image, false, false, false);
    // The Draw above provides the layout; dropping its calls leaves only what DrawLines records.
    Image.Surface.Calls.clear();
    TCanvas& canvas = Image.Canvas();
    canvas.Brush = TBrush{0x123456, TBrushStyle::Clear, nullptr};
    board->DrawLines(Image);
    const auto segments = Segments(Image.Surface.Calls);
    ASSERT_EQ(static_cast<int>(segments.size()), LinkCount(*board));
    // A link stands in the lists of both its points, so p < q keeps it once, 60 links in all for
    // width 7 and cut 2. The set sorts by p, then q, so the loop below also fixes the drawing
    // order.
    std::set<std::pair<int, int>> drawn;
    for (int p = 0; p < board->PointCount; ++p)
        for (int q : NeighbourList(*board, p))
            if (p < q)
                drawn.emplace(p, q);
    std::size_t k = 0;
    for (auto [p, q] : drawn) {
        EXPECT_EQ(segments[k].From, ScreenOf(*board, p));
        EXPECT_EQ(segments[k].To, ScreenOf(*board, q));
        EXPECT_EQ(segments[k].Width, board->LineWidth());
        ++k;
    }
    EXPECT_EQ(canvas.Pen, (TPen{clBlack, 1}));
    EXPECT_EQ(canvas.Brush, (TBrush{0x123456, TBrushStyle::Clear, nullptr}));
}

TEST_F(ShapeDrawing, ScrollingChangesNothing) {
    auto board = NewBoard<TDiamond>(9);
    board->NewGame(TStone::Black);
    ASSERT_TRUE(board->PlayStone(4, true));
    board->Draw(Image, false, false, false);
    // This has to be a copy, since the recording is cleared before the second draw.
    const auto before = Image.Surface.Calls;
    Image.Surface.Calls.clear();
    board->Scroll(3, -2);
    board->Draw(Image, false, false, false);
    ASSERT_EQ(Image.Surface.Calls.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Image.Surface.Calls[i].Args, before[i].Args);
}

} // namespace
