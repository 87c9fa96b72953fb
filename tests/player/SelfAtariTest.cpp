// The playouts' self-atari rule on prepared positions: throw-ins and captures that pay are
// played, the others refused and replaced by the group's best liberty, on a rectangle and on a
// cylinder where the same shapes straddle the seam.
#include "player/UPlayout.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

namespace {
struct TSelfAtariCase {
    const char* Name;
    std::vector<std::string> Rows; // Black to move
    std::pair<int, int> Move;
    bool Refused;
    std::pair<int, int> Replacement; // {-1, -1} for none
    bool AtCorner = false;           // a rectangle's only: the cylinder has no corner
};

const std::vector<TSelfAtariCase> Cases = {
    // Black's two stones leave White's three-point eye one eye of two once taken.
    {"throw-in to a dead eye",
     {".O.X.O.", //
      ".OOOOO.", //
      "......."},
     {2, 0},
     false,
     {-1, -1}},
    {"the same throw-in from the other side",
     {".O.X.O.", //
      ".OOOOO.", //
      "......."},
     {4, 0},
     false,
     {-1, -1}},
    // Four in a line, once taken, give White two eyes: refused, and the other end is no better.
    {"throw-in that leaves a living line of four",
     {"O.XXX.O", //
      "OOOOOOO", //
      "......."},
     {1, 0},
     true,
     {-1, -1}},
    // Taking two stones leaves Black's two in atari: as many taken as left to take.
    {"a capture of as many stones",
     {"OX.OOX.", //
      "OOOXX..", //
      "......."},
     {2, 0},
     false,
     {-1, -1}},
    // White's stone that takes Black's two is left in atari, and Black takes it back.
    {"a taker left in atari",
     {"OX..X..", //
      "OOOX...", //
      "......."},
     {2, 0},
     false,
     {-1, -1}},
    // With a second liberty for the taker it is refused: Black plays the two stones' liberty.
    {"a taker with a second liberty",
     {"OX..X..", //
      "OOO....", //
      "......."},
     {2, 0},
     true,
     {3, 0}},
    // The two stones' liberty is the corner, of two links: the one White stone beside it
    // closes it, which says nothing of an eye there. Refused, and their liberty gives no more.
    {"a throw-in whose liberty is a corner",
     {"..O....", //
      "OXO....", //
      "OO.....", //
      "......."},
     {1, 0},
     true,
     {-1, -1},
     true},
    // Black's two stones have two liberties; filling the closed one leaves three in atari, the
    // open one gives them four.
    {"a group put in atari, its open liberty played instead",
     {".......", //
      ".OOO...", //
      "O.XX...", //
      ".OOO...", //
      "......."},
     {1, 2},
     true,
     {4, 2}},
};

// The case on a grid Columns wide, each stone Shift columns to the right, round the seam when
// Wrap joins the sides; Judge gets the board and the point of each column and row.
template <typename TJudge>
void OnGrid(const TSelfAtariCase& Case, bool Wrap, int Shift, TJudge Judge) {
    const int columns = static_cast<int>(Case.Rows[0].size());
    const int rows = static_cast<int>(Case.Rows.size());
    std::vector<std::string> shifted(Case.Rows.size(), std::string(Case.Rows[0].size(), '.'));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            shifted[static_cast<std::size_t>(row)]
                   [static_cast<std::size_t>((column + Shift) % columns)] =
                       Case.Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    auto board = NewBoard<TGridGraph>(columns, rows, Wrap);
    board->NewGame(TStone::Black);
    SetStones(*board, shifted);
    const TGraph graph(*board);
    TPlayoutBoard fast(graph);
    const auto& c = board->Position().Colours;
    fast.SetPosition({c.begin(), c.begin() + board->PointCount}, {}, TStone::Black);
    Judge(fast, [&](std::pair<int, int> At) {
        return At.first < 0 ? NoPoint : board->At((At.first + Shift) % columns, At.second);
    });
}

void ExpectRule(const TSelfAtariCase& Case, bool Wrap, int Shift) {
    OnGrid(Case, Wrap, Shift, [&](const TPlayoutBoard& Board, auto At) {
        const TPlayoutPolicy policy(Board.Board(), {});
        const std::int32_t move = At(Case.Move);
        ASSERT_TRUE(Board.IsLegal(move));
        EXPECT_EQ(policy.RefusedSelfAtari(Board, move), Case.Refused);
        EXPECT_EQ(policy.Playable(Board, move), !Case.Refused);
        if (Case.Refused) {
            EXPECT_EQ(policy.SelfAtariReplacement(Board, move), At(Case.Replacement));
        }
        // Without the rule's exceptions every self-atari of a group is refused.
        TPlayoutOptions plain;
        plain.GoodSelfAtari = false;
        EXPECT_TRUE(TPlayoutPolicy(Board.Board(), plain).RefusedSelfAtari(Board, move));
    });
}

TEST(SelfAtari, OnARectangle) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        ExpectRule(c, false, 0);
    }
}

TEST(SelfAtari, OnACylinderAcrossTheSeam) {
    for (const auto& c : Cases)
        for (const int shift : {3, 5}) {
            if (c.AtCorner)
                continue;
            SCOPED_TRACE(std::string(c.Name) + ", shift " + std::to_string(shift));
            ExpectRule(c, true, shift);
        }
}

// A replaced self-atari is what the playout plays: its random move is the group's liberty.
TEST(SelfAtari, ThePlayoutPlaysTheReplacement) {
    const TSelfAtariCase& c = Cases.back();
    OnGrid(c, true, 5, [&](const TPlayoutBoard& Board, auto At) {
        TPlayoutPolicy policy(Board.Board(), {});
        TPlayoutOptions plain;
        plain.SwapSelfAtari = false;
        TPlayoutPolicy unreplaced(Board.Board(), plain);
        std::int32_t replaced = 0, plainLiberty = 0;
        const std::int32_t liberty = At(c.Replacement);
        for (std::uint64_t seed = 0; seed < 2000; ++seed) {
            TRandom random(seed), same(seed);
            const std::int32_t p = policy.ChooseMove(Board, random);
            ASSERT_NE(p, At(c.Move));
            ASSERT_TRUE(policy.Playable(Board, p));
            replaced += p == liberty;
            plainLiberty += unreplaced.ChooseMove(Board, same) == liberty;
        }
        // The scan from a random point meets the refused point as often as the liberty.
        EXPECT_GT(replaced, plainLiberty + 40);
    });
}
} // namespace
