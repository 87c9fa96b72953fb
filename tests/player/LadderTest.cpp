// Ladders read on the playout board: a chase to the edge, the same chase broken by a stone in
// its path, escapes by taking a chaser, and the atari that starts a ladder.
#include "player/ULadder.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

namespace {
struct TPosition9 {
    std::unique_ptr<TGridGraph> Board;
    std::unique_ptr<TGraph> Graph;
    std::unique_ptr<TPlayoutBoard> Fast;

    TPosition9(const std::vector<std::string>& Rows, TStone ToMove) {
        Board =
            NewBoard<TGridGraph>(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()));
        Board->NewGame(ToMove);
        SetStones(*Board, Rows);
        Graph = std::make_unique<TGraph>(*Board);
        Fast = std::make_unique<TPlayoutBoard>(*Graph);
        const auto& c = Board->Position().Colours;
        Fast->SetPosition({c.begin(), c.begin() + Board->PointCount}, {}, ToMove);
    }
    std::int32_t At(int Column, int Row) const { return Board->At(Column, Row); }
};

// White's stone at (2, 3) in atari; running to (3, 3) leaves two liberties, and Black chases
// it down to the right-hand edge.
const std::vector<std::string> Chase = {
    ".........", //
    ".........", //
    "..XX.....", //
    ".XO......", //
    "..X......", //
    ".........", //
    ".........", //
    ".........", //
    ".........", //
};

TEST(Ladder, ChasesToTheEdgeUnlessAStoneBreaksIt) {
    TPosition9 open(Chase, TStone::White);
    EXPECT_TRUE(Laddered(*open.Fast, open.At(2, 3)));
    for (const auto& [column, row] : {std::pair{6, 7}, std::pair{7, 6}, std::pair{5, 5}}) {
        std::vector<std::string> rows = Chase;
        rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 'O';
        TPosition9 broken(rows, TStone::White);
        EXPECT_FALSE(Laddered(*broken.Fast, broken.At(2, 3))) << column << ", " << row;
    }
    // A black stone in the path only helps the chase.
    std::vector<std::string> rows = Chase;
    rows[6][6] = 'X';
    TPosition9 helped(rows, TStone::White);
    EXPECT_TRUE(Laddered(*helped.Fast, helped.At(2, 3)));
}

TEST(Ladder, TakingAChaserInAtariEscapes) {
    std::vector<std::string> rows = Chase;
    // White stones at (1, 4) and (2, 5) leave Black's (2, 4) one liberty: White takes it
    // rather than run.
    rows[4][1] = 'O';
    rows[5][2] = 'O';
    TPosition9 p(rows, TStone::White);
    EXPECT_FALSE(Laddered(*p.Fast, p.At(2, 3)));
    // With Black's stone safe the same stones do not break the ladder.
    rows[4][3] = 'X';
    TPosition9 safe(rows, TStone::White);
    EXPECT_TRUE(Laddered(*safe.Fast, safe.At(2, 3)));
}

TEST(Ladder, TheAtariThatStartsALadder) {
    std::vector<std::string> rows = Chase;
    rows[4][2] = '.'; // White's stone has two liberties, (3, 3) and (2, 4)
    TPosition9 p(rows, TStone::Black);
    EXPECT_TRUE(LadderAtari(*p.Fast, p.At(2, 4)));
    // From the other side White runs out to three liberties.
    EXPECT_FALSE(LadderAtari(*p.Fast, p.At(3, 3)));
    // A move beside no enemy group of two liberties starts nothing.
    EXPECT_FALSE(LadderAtari(*p.Fast, p.At(7, 1)));
}
} // namespace
