/*
 * Checks that an empty region counts for a colour only when it touches no stone of the other, on
 * plain and wrapped grids. Count sets up a diagram, runs the count and checks that the stones and
 * the step history were left alone; the table test compares its totals. The other two tests build
 * their own boards, one to write a stone straight into a large position, one to kill a group
 * before counting.
 */
#include "support/TestBoards.h"

#include <gtest/gtest.h>

namespace {
struct TerritoryCase {
    const char* Name;
    std::vector<std::string> Rows;
    bool Wrap;
    int Black, White;
};

TColourCounts Count(const TerritoryCase& c) {
    auto board = NewBoard<TGridGraph>(static_cast<int>(c.Rows[0].size()),
                                      static_cast<int>(c.Rows.size()), c.Wrap);
    board->NewGame(TStone::Black);
    SetStones(*board, c.Rows);
    TColourCounts territory;
    board->CountTerritory(territory);
    EXPECT_EQ(Diagram(*board), c.Rows) << "counting changed the board";
    EXPECT_LE(board->Current, 1); // the diagram's step at most
    return territory;
}
} // namespace

TEST(Territory, CountsRegionsReachedByOneColourOnly) {
    // With the dead stone, the 8 empty points left of the wall touch both colours and count for
    // nobody, leaving Black the 4 on the right. The last two cases share their stones: the seam
    // joins column 1 to the black column 4, so White's 4 points become neutral.
    const std::vector<TerritoryCase> cases = {
        {"empty board", {"....", "....", "...."}, false, 0, 0},
        {"one black stone", {"....", ".X..", "...."}, false, 11, 0},
        {"one of each", {"X...", "....", "...O"}, false, 0, 0},
        {"walled corner with white elsewhere", {".X...", "XX...", "....O"}, false, 1, 0},
        {"between the walls", {"X..O", "X..O", "X..O"}, false, 0, 0},
        {"dead stone spoils the region", {"...X.", ".O.X.", "...X.", "XXXX."}, false, 4, 0},
        {"wall across the seam", {".X..", ".X..", ".X.."}, true, 9, 0},
        {"white corner without the seam", {"..OX", "..OX"}, false, 0, 4},
        {"the seam lets black in", {"..OX", "..OX"}, true, 0, 0},
    };
    for (const auto& c : cases) {
        const TColourCounts t = Count(c);
        EXPECT_EQ(t[TStone::Black], c.Black) << c.Name;
        EXPECT_EQ(t[TStone::White], c.White) << c.Name;
    }
}

TEST(Territory, NineteenByNineteenWithOneStone) {
    auto board = NewBoard<TGridGraph>(19, 19);
    board->NewGame(TStone::Black);
    board->Position().Colours[200] = TStone::Black;
    TColourCounts t;
    board->CountTerritory(t);
    EXPECT_EQ(t[TStone::Black], 360);
    EXPECT_EQ(t[TStone::White], 0);
}

TEST(Territory, KilledStonesTurnTheRegionAndCountAsPrisoners) {
    auto board = NewBoard<TGridGraph>(5, 4);
    board->NewGame(TStone::Empty);
    SetStones(*board, {"...X.", ".O.X.", "...X.", "XXXX."});
    // Removing the stone frees its point too: 9 points left of the wall and 4 right of it make 13.
    // Captives is indexed by the colour of the stones taken.
    ASSERT_TRUE(board->KillGroup(board->At(1, 1)));
    TColourCounts t;
    board->CountTerritory(t);
    EXPECT_EQ(t[TStone::Black], 13);
    EXPECT_EQ(board->Position().Captives[TStone::White], 1);
}
