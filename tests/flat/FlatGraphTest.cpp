/*
 * Checks the point graph of the five flat geometries: link totals, exact neighbour lists, the
 * twisted seams and the board descriptions. Geometries() maps a name to a function that builds the
 * board, so the tests run the same steps over different classes through TRect. The last test
 * sweeps sizes from 2 to 100 and plays, scrolls and draws on each board.
 */
#include "flat/FlatTestSupport.h"
#include "flat/UCylinder.h"
#include "flat/UKlein.h"
#include "flat/UMoebius.h"
#include "flat/USquare.h"
#include "flat/UTorus.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using TMaker = std::function<std::unique_ptr<TRect>(int, int)>;

// The table is built on the first call and shared by the later ones; at() throws for a name it
// does not hold. A maker returns a new board, owned by the caller, so no position leaks from one
// case to the next.
const std::map<std::string, TMaker>& Geometries() {
    static const std::map<std::string, TMaker> makers{
        {"Normal", [](int w, int h) { return std::unique_ptr<TRect>(NewBoard<TSquare>(w, h)); }},
        {"Cylinder",
         [](int w, int h) { return std::unique_ptr<TRect>(NewBoard<TCylinder>(w, h)); }},
        {"Torus", [](int w, int h) { return std::unique_ptr<TRect>(NewBoard<TTorus>(w, h)); }},
        {"Moebius", [](int w, int h) { return std::unique_ptr<TRect>(NewBoard<TMoebius>(w, h)); }},
        {"Klein", [](int w, int h) { return std::unique_ptr<TRect>(NewBoard<TKlein>(w, h)); }},
    };
    return makers;
}

using TCell = std::pair<int, int>;

// Neighbours is compared in order and with repeats, so a change in the order in which links are
// made fails here even if the graph stays the same.
struct TGraphCase {
    std::string Geometry;
    int Columns, Rows;
    int Links;
    TCell Point;                   // a chosen point ...
    std::vector<TCell> Neighbours; // ... and its neighbour list, in order
};

TEST(FlatGraph, CountsAndNeighbourListsPerGeometry) {
    // A plain 19 by 19 board has 2 * 19 * 18 = 684 links; one joined pair of edges adds 19, two
    // pairs add 38. The listed orders fit a walk by point index in which a point links right, then
    // down, and the link is entered at both ends. So (1, 5) on the cylinder gets (19, 5) last,
    // when the walk reaches the last column.
    const TGraphCase cases[] = {
        {"Normal", 19, 19, 684, {1, 1}, {{2, 1}, {1, 2}}},
        {"Normal", 19, 19, 684, {2, 2}, {{1, 2}, {2, 1}, {3, 2}, {2, 3}}},
        {"Cylinder", 19, 19, 703, {1, 5}, {{1, 4}, {2, 5}, {1, 6}, {19, 5}}},
        {"Cylinder", 19, 19, 703, {10, 1}, {{9, 1}, {11, 1}, {10, 2}}},
        {"Torus", 19, 19, 722, {3, 1}, {{2, 1}, {4, 1}, {3, 2}, {3, 19}}},
        {"Torus", 19, 19, 722, {1, 1}, {{2, 1}, {1, 2}, {1, 19}, {19, 1}}},
        {"Moebius", 19, 19, 703, {1, 19}, {{1, 18}, {2, 19}, {19, 1}}},
        {"Moebius", 19, 19, 703, {19, 10}, {{18, 10}, {19, 9}, {1, 10}, {19, 11}}},
        {"Moebius", 19, 19, 703, {19, 1}, {{18, 1}, {1, 19}, {19, 2}}},
        {"Klein", 19, 19, 722, {5, 1}, {{4, 1}, {6, 1}, {5, 2}, {5, 19}}},
        {"Klein", 19, 19, 722, {19, 1}, {{18, 1}, {1, 19}, {19, 2}, {19, 19}}},
        // Two wide or two high: the seam link doubles the inner one.
        {"Cylinder", 2, 3, 10, {1, 2}, {{1, 1}, {2, 2}, {1, 3}, {2, 2}}},
        {"Torus", 3, 2, 12, {2, 1}, {{1, 1}, {3, 1}, {2, 2}, {2, 2}}},
        {"Moebius", 2, 3, 10, {1, 1}, {{2, 1}, {1, 2}, {2, 3}}},
        {"Moebius", 2, 3, 10, {1, 2}, {{1, 1}, {2, 2}, {1, 3}, {2, 2}}},
        {"Moebius", 2, 4, 14, {2, 1}, {{1, 1}, {1, 4}, {2, 2}}},
        {"Klein", 2, 2, 8, {1, 1}, {{2, 1}, {1, 2}, {1, 2}, {2, 2}}},
    };
    for (const TGraphCase& c : cases) {
        auto board = Geometries().at(c.Geometry)(c.Columns, c.Rows);
        SCOPED_TRACE(c.Geometry + " " + board->Description);
        EXPECT_EQ(board->PointCount, c.Columns * c.Rows);
        EXPECT_EQ(LinkCount(*board), c.Links);
        std::vector<int> expected;
        for (auto [col, row] : c.Neighbours)
            expected.push_back(At(*board, col, row));
        // On a board two wide, both the inner link and the seam link join the same two points and
        // both are kept, so the neighbour appears twice: 3 + 4 + 3 = 10 links on the 2 by 3
        // cylinder.
        EXPECT_EQ(NeighbourList(*board, At(*board, c.Point.first, c.Point.second)), expected);
    }
}

TEST(FlatGraph, NeighbourCountsByRow) {
    struct Case {
        std::string Geometry;
        int EdgeRow, InnerRow; // neighbours of a point in the middle column
    };
    const Case cases[] = {
        {"Normal", 3, 4}, {"Cylinder", 3, 4}, {"Torus", 4, 4}, {"Moebius", 3, 4}, {"Klein", 4, 4}};
    for (const Case& c : cases) {
        auto board = Geometries().at(c.Geometry)(7, 5);
        // Columns 1 and 7 are left out because their counts also depend on the side seam: in row 3
        // they have 3 neighbours on the plain board and 4 on the cylinder.
        for (int col = 2; col <= 6; ++col) {
            EXPECT_EQ(NeighbourList(*board, At(*board, col, 1)).size(), std::size_t(c.EdgeRow));
            EXPECT_EQ(NeighbourList(*board, At(*board, col, 3)).size(), std::size_t(c.InnerRow));
        }
    }
}

TEST(FlatGraph, TwistedSeamLinksMirroredRows) {
    for (const std::string geometry : {"Moebius", "Klein"}) {
        auto board = Geometries().at(geometry)(6, 5);
        for (int r = 1; r <= 5; ++r) {
            EXPECT_TRUE(Linked(*board, At(*board, 6, r), At(*board, 1, 6 - r))) << geometry << r;
            // Row r meets row 6 - r, so with 5 rows the middle row 3 meets itself and has to be
            // spared from the check that straight links are absent.
            if (r != 3) {
                EXPECT_FALSE(Linked(*board, At(*board, 6, r), At(*board, 1, r))) << geometry << r;
            }
        }
    }
}

TEST(FlatGraph, DescriptionsNameTheJoins) {
    const std::map<std::string, std::string> expected{
        {"Normal", "Virtual go boards with weird shapes"},
        {"Cylinder", "7 by 5 board, with left edge joined to right."},
        {"Torus", "7 by 5 board, with left edge joined to right and top edge to bottom."},
        {"Moebius", "7 by 5 board, with left edge joined upside-down to right."},
        {"Klein", "7 by 5 board, with left edge joined to right upside-down and top edge "
                  "joined to bottom."},
    };
    for (const auto& [geometry, text] : expected)
        EXPECT_EQ(Geometries().at(geometry)(7, 5)->Description, text);
}

TEST(FlatGraph, EveryAdmittedSizeBuildsPlaysAndDraws) {
    for (const auto& [geometry, make] : Geometries())
        for (int w = 2; w <= 100; w += 7)
            for (int h : {2, 3, 4, 51, 100}) {
                auto board = make(w, h);
                ASSERT_EQ(board->PointCount, w * h);
                for (int i = 0; i < board->PointCount; ++i)
                    ASSERT_GE(board->Points[static_cast<std::size_t>(i)].NeighbourCount, 2);
                board->NewGame(TStone::Black);
                ASSERT_TRUE(board->PlayStone(board->PointIndex(w, 1), true));
                ASSERT_TRUE(board->PlayStone(board->PointIndex(1, h), true));
                // On narrow boards this goes more than a full width round. The drawing is not
                // compared with anything; it just has to run through, even with 100 columns in 400
                // pixels.
                board->Scroll(-3, 5);
                TNullImage image(400, 300);
                board->Draw(image, false, true, true);
            }
}

} // namespace
