/*
 * Checks the square board's own parts: links between direct neighbours without wrapping, a capture
 * in the corner, and the star points. StarCells finds the stars from the drawing, by mapping the
 * centre of each recorded ellipse back to a lattice cell. It draws before any stone is played, so
 * that the ellipses it reads are the star points.
 */
#include "flat/USquare.h"
#include "flat/FlatTestSupport.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(USquare, KeepsTheProgramDescription) {
    EXPECT_EQ(NewBoard<TSquare>(19, 19)->Description, "Virtual go boards with weird shapes");
}

TEST(USquare, NeighboursComeLeftAboveRightBelow) {
    // At an edge the missing neighbours drop out and the rest keep their order, so (1, 1) lists
    // right, then below. Each of the 19 rows and 19 columns has 18 links, 684 in all.
    auto board = NewBoard<TSquare>(19, 19);
    const TSquare& b = *board;
    EXPECT_EQ(LinkCount(b), 2 * 19 * 18);
    EXPECT_EQ(NeighbourList(b, At(b, 1, 1)), (std::vector{At(b, 2, 1), At(b, 1, 2)}));
    EXPECT_EQ(NeighbourList(b, At(b, 2, 2)),
              (std::vector{At(b, 1, 2), At(b, 2, 1), At(b, 3, 2), At(b, 2, 3)}));
    EXPECT_EQ(NeighbourList(b, At(b, 19, 19)), (std::vector{At(b, 18, 19), At(b, 19, 18)}));
    EXPECT_EQ(NeighbourList(b, At(b, 10, 1)).size(), 3u);
    EXPECT_FALSE(Linked(b, At(b, 1, 5), At(b, 19, 5)));
}

TEST(USquare, EveryAdmittedSizeBuildsLinksPlaysAndDraws) {
    std::vector<std::pair<int, int>> sizes;
    // Each width meets the smallest heights, its own and the largest, so wide, tall and square
    // boards all occur; repeated pairs do no harm.
    for (int n = 2; n <= 100; ++n)
        for (int m : {2, 3, n, 99, 100})
            sizes.emplace_back(n, m);
    for (auto [w, h] : sizes) {
        auto board = NewBoard<TSquare>(w, h);
        ASSERT_EQ(board->PointCount, w * h);
        ASSERT_EQ(LinkCount(*board), (w - 1) * h + w * (h - 1));
        board->NewGame(TStone::Black);
        ASSERT_TRUE(board->PlayStone(board->PointIndex(w, h), true));
        TNullImage image(300, 200);
        board->Draw(image, false, false, true);
    }
}

TEST(USquare, CornerStoneIsCapturedByTwoStones) {
    auto board = NewBoard<TSquare>(9, 9);
    // White moves first: white takes the corner, black (2, 1), white plays away at (5, 5), and
    // black (1, 2) fills the last liberty. Captives counts the stone under its own colour.
    board->NewGame(TStone::White);
    ASSERT_TRUE(board->PlayStone(At(*board, 1, 1), true));
    ASSERT_TRUE(board->PlayStone(At(*board, 2, 1), true));
    ASSERT_TRUE(board->PlayStone(At(*board, 5, 5), true));
    ASSERT_TRUE(board->PlayStone(At(*board, 1, 2), true));
    EXPECT_EQ(board->Position().Colours[0], TStone::Empty);
    EXPECT_EQ(board->Position().Captives[TStone::White], 1);
}

// The lattice cells of the star points drawn on a square board of the given side.
std::set<std::pair<int, int>> StarCells(int Side) {
    auto board = NewBoard<TSquare>(Side, Side);
    board->NewGame(TStone::Black);
    TRecordingImage image(800, 800);
    board->Draw(image, false, false, false);
    std::set<std::pair<int, int>> cells;
    for (const auto& disc : image.Surface.Of("Ellipse")) {
        // The box ends one past the disc, so left + right - 1 is twice the centre: edges 98 and
        // 103 give 100.
        const int x = (disc.Args[0] + disc.Args[2] - 1) / 2,
                  y = (disc.Args[1] + disc.Args[3] - 1) / 2;
        for (int c = 1; c <= Side; ++c)
            for (int r = 1; r <= Side; ++r)
                if (ScreenOf(*board, At(*board, c, r)) == TPoint{x, y})
                    cells.emplace(c, r);
    }
    // Fails when a disc lies off the lattice or two discs share a cell, which the set alone would
    // hide.
    EXPECT_EQ(cells.size(), image.Surface.Of("Ellipse").size());
    return cells;
}

TEST(USquare, StarPointsFollowTheSideOfTheBoard) {
    struct Case {
        int Side, Low, High, Middle; // Middle 0: no middle or side stars
    };
    const Case cases[] = {{6, 2, 5, 0},    {7, 3, 5, 0},    {8, 3, 6, 0},    {9, 3, 7, 5},
                          {10, 3, 8, 0},   {11, 3, 9, 6},   {13, 4, 10, 7},  {15, 4, 12, 8},
                          {17, 4, 14, 9},  {19, 4, 16, 10}, {21, 5, 17, 11}, {25, 5, 21, 13},
                          {100, 10, 91, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Side);
        std::set<std::pair<int, int>> expected;
        std::vector<int> lines{c.Low, c.High};
        if (c.Middle != 0)
            lines.push_back(c.Middle);
        for (int i : lines)
            for (int j : lines)
                expected.emplace(i, j);
        EXPECT_EQ(StarCells(c.Side), expected);
    }
}

TEST(USquare, SmallOrOblongBoardsHaveNoStarPoints) {
    EXPECT_TRUE(StarCells(5).empty());
    auto board = NewBoard<TSquare>(19, 18);
    board->NewGame(TStone::Black);
    TRecordingImage image(600, 600);
    board->Draw(image, false, false, false);
    EXPECT_TRUE(image.Surface.Of("Ellipse").empty());
}

TEST(USquare, StarDiscRadiusFollowsTheSpacing) {
    struct Case {
        int Spacing, Radius;
    };
    // The radii fit Spacing / 12 rounded to the nearest whole number, halves going to the even
    // one: 30 gives 2.5 and so 2, 6 gives 0.5 and so 0, 7 gives 0.58 and so 1. Radius 0 still
    // makes a box one pixel wide.
    for (const Case c : {Case{30, 2}, Case{6, 0}, Case{7, 1}, Case{100, 8}}) {
        auto board = NewBoard<TSquare>(9, 9);
        board->Spacing = c.Spacing;
        TRecordingImage image(300, 300);
        board->DrawStarPoints(image);
        const auto discs = image.Surface.Of("Ellipse");
        ASSERT_EQ(discs.size(), 9u);
        const TPoint centre = ScreenOf(*board, At(*board, 3, 3));
        EXPECT_EQ(discs[0].Args, (std::vector{centre.X - c.Radius, centre.Y - c.Radius,
                                              centre.X + c.Radius + 1, centre.Y + c.Radius + 1}));
    }
}

TEST(USquare, StarPointsAreBlackDiscsAndLeaveABlackBrush) {
    auto board = NewBoard<TSquare>(19, 19);
    board->NewGame(TStone::Black);
    TRecordingImage image(600, 600);
    board->Draw(image, false, false, false);
    for (const auto& disc : image.Surface.Of("Ellipse")) {
        EXPECT_EQ(disc.Pen, (TPen{clBlack, 1}));
        EXPECT_EQ(disc.Brush.Color, clBlack);
        EXPECT_EQ(disc.Brush.Style, TBrushStyle::Solid);
    }
    EXPECT_EQ(image.Canvas().Brush.Color, clBlack);
}

} // namespace
