// Ladders read on the playout board: a chase to the edge, the same chase broken by a stone in
// its path, escapes by taking a chaser, and the atari that starts a ladder.
#include "player/ULadder.h"
#include "player/UPlayout.h"
#include "shapes/UKinds.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <algorithm>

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

namespace {
// The chase read the plain way, a fresh copy of the board for every move.
bool CopiedChase(const TPlayoutBoard& Board, std::int32_t P, std::int32_t Depth) {
    const TGraph& graph = Board.Board();
    if (Depth > 60)
        return false;
    for (std::int32_t s = 0; s < Board.PointCount(); ++s) {
        if (Board.Colour(s) != Board.Colour(P) || Board.GroupHead(s) != Board.GroupHead(P))
            continue;
        for (const std::int32_t m : graph.Links()(s))
            if (Board.Colour(m) == Opponent(Board.Colour(P)) && Board.InAtari(m))
                return false;
    }
    TPlayoutBoard ran = Board;
    const std::int32_t liberty = ran.AtariLiberty(P);
    if (!ran.IsLegal(liberty))
        return true;
    ran.Play(liberty);
    const std::int32_t count = ran.Liberties(P, 3);
    if (count != 2)
        return count < 2;
    std::vector<std::int32_t> liberties;
    for (std::int32_t s = 0; s < ran.PointCount(); ++s)
        if (ran.Colour(s) == TStone::Empty)
            for (const std::int32_t m : graph.Links()(s))
                if (ran.Colour(m) == ran.Colour(P) && ran.GroupHead(m) == ran.GroupHead(P) &&
                    std::find(liberties.begin(), liberties.end(), s) == liberties.end())
                    liberties.push_back(s);
    for (const std::int32_t atari : liberties) {
        if (!ran.IsLegal(atari))
            continue;
        TPlayoutBoard next = ran;
        next.Play(atari);
        if (next.InAtari(P) && CopiedChase(next, P, Depth + 1))
            return true;
    }
    return false;
}
} // namespace

// On positions of random games of several shapes, every group in atari of the side to move
// and every atari it can play are read as the plain copying reader reads them.
TEST(Ladder, ReadsAsAPlainCopyingReaderOnRandomGames) {
    const std::vector<std::pair<TKind, TBoardSize>> shapes = {
        {KindNormal, {9, 9, 6, 5}},    {KindNormal, {19, 19, 6, 5}}, {KindTorus, {9, 9, 6, 5}},
        {KindDiamond, {11, 11, 6, 5}}, {KindSphere, {9, 9, 6, 5}},   {KindEdgeCube, {9, 9, 4, 5}},
    };
    std::int32_t chases = 0, ladders = 0;
    for (const auto& [kind, size] : shapes) {
        auto board = NewBoardOfKind(kind, size);
        const TGraph graph(*board);
        TPlayoutBoard fast(graph);
        TPlayoutPolicy policy(graph, {});
        TRandom random(static_cast<std::uint64_t>(kind) * 977 + 5);
        const std::int32_t n = graph.PointCount;
        for (std::int32_t game = 0; game < 12; ++game) {
            fast.SetPosition(std::vector<TStone>(static_cast<std::size_t>(n), TStone::Empty), {},
                             TStone::Black);
            for (std::int32_t turn = 0; turn < 2 * n; ++turn) {
                for (std::int32_t p = 0; p < n; ++p) {
                    if (fast.Colour(p) == fast.ToMove() && fast.InAtari(p)) {
                        const bool laddered = Laddered(fast, p);
                        ASSERT_EQ(laddered, CopiedChase(fast, p, 0))
                            << GeometryOf(kind).Name << " point " << p << " turn " << turn;
                        ++chases;
                        ladders += laddered;
                    } else if (fast.IsLegal(p) && turn % 4 == 0) {
                        TPlayoutBoard after = fast;
                        after.Play(p);
                        bool caught = false;
                        for (const std::int32_t m : graph.Links()(p))
                            caught = caught || (after.Colour(m) == Opponent(fast.ToMove()) &&
                                                after.InAtari(m) && !after.InAtari(p) &&
                                                CopiedChase(after, m, 0));
                        ASSERT_EQ(LadderAtari(fast, p), caught)
                            << GeometryOf(kind).Name << " point " << p << " turn " << turn;
                    }
                }
                const std::int32_t p = policy.ChooseMove(fast, random);
                if (p == NoPoint)
                    break;
                fast.Play(p);
            }
        }
    }
    // The games must have reached both answers many times.
    EXPECT_GT(chases, 500);
    EXPECT_GT(ladders, 100);
}
