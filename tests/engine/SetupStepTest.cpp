// Setup stones placed as one history step: the same stones, captures, refusals and move numbers
// as placing them one by one with PlayStone(P, false), in fewer steps.
#include "support/Invariants.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <random>

namespace {
using TRows = std::vector<std::string>;
constexpr TStone B = TStone::Black;
constexpr TStone W = TStone::White;

// How a record's setup stones were placed before they shared a step.
std::int32_t PlaceOneByOne(TBoard& Board, const std::vector<TSetupStone>& Stones) {
    std::int32_t placed = 0;
    for (const TSetupStone& stone : Stones) {
        const TStone side = Board.Position().ToMove;
        placed += Board.Play({stone.Colour, stone.Point, false}) == TRefusal::None ? 1 : 0;
        Board.Position().ToMove = side;
    }
    return placed;
}

class SetupStep : public ::testing::Test {
protected:
    std::unique_ptr<TGridGraph> board;

    void Start(const TRows& Rows, TStone ToMove = B) {
        board =
            NewBoard<TGridGraph>(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()));
        board->NewGame(ToMove);
        SetStones(*board, Rows);
    }
    TSetupStone At(int C, int R, TStone Colour) const { return {board->At(C, R), Colour}; }
    int NumberAt(int C, int R) const {
        return board->Position().MoveNumbers[static_cast<std::size_t>(board->At(C, R))];
    }
};

TEST_F(SetupStep, StonesShareOneStepAndUndoTakesThemOffTogether) {
    Start({"....", "....", "...."}, W);
    ASSERT_EQ(board->PlaceStones(std::vector{At(0, 0, B), At(1, 1, W), At(2, 2, B)}), 3);
    EXPECT_EQ(board->Current, 1);
    EXPECT_EQ(Diagram(*board), (TRows{"X...", ".O..", "..X."}));
    EXPECT_EQ(NumberAt(0, 0), 1);
    EXPECT_EQ(NumberAt(1, 1), 2);
    EXPECT_EQ(NumberAt(2, 2), 3);
    EXPECT_EQ(board->Position().ToMove, W);
    EXPECT_EQ(board->Position().MoveCount, 3);

    // The next move takes the next number.
    ASSERT_TRUE(board->PlayStone(board->At(3, 0), true));
    EXPECT_EQ(NumberAt(3, 0), 4);
    board->Current = 1;
    board->PopPosition();
    EXPECT_EQ(Diagram(*board), (TRows{"....", "....", "...."}));
    EXPECT_EQ(CheckInvariants(*board), "");
}

// .XO.     White's stone at a1 takes Black's b1, so it opens a step of its own; the stones
// XO..     after it join that step.
// ....
TEST_F(SetupStep, AStoneThatCapturesOpensAStepOfItsOwn) {
    Start({"....", "....", "...."});
    ASSERT_EQ(board->PlaceStones(std::vector{At(1, 0, B), At(0, 1, B), At(2, 0, W), At(1, 1, W),
                                             At(0, 0, W), At(3, 2, B)}),
              6);
    EXPECT_EQ(Diagram(*board), (TRows{"O.O.", "XO..", "...X"}));
    EXPECT_EQ(board->Current, 2);
    EXPECT_EQ(board->Position().Captives[B], 1);
    EXPECT_EQ(NumberAt(0, 0), 5);
    EXPECT_EQ(NumberAt(3, 2), 6);
    board->RedoLimit = board->Current;
    EXPECT_EQ(CheckInvariants(*board), "");
    board->PopPosition();
    EXPECT_EQ(Diagram(*board), (TRows{".XO.", "XO..", "...."}));
}

// The first stone of a step may capture and stays in that step.
TEST_F(SetupStep, AFirstStoneThatCapturesKeepsTheStep) {
    Start({".XO.", "XO..", "...."});
    ASSERT_EQ(board->PlaceStones(std::vector{At(0, 0, W), At(3, 0, W), At(3, 2, B)}), 3);
    EXPECT_EQ(Diagram(*board), (TRows{"O.OO", "XO..", "...X"}));
    EXPECT_EQ(board->Current, 2); // the diagram's step, then this one
    EXPECT_EQ(board->Position().Captives[B], 1);
    EXPECT_EQ(NumberAt(3, 2), 4 + 3);
}

TEST_F(SetupStep, OccupiedPointsAndSuicideAreSkipped) {
    Start({".X..", "X...", "...."});
    ASSERT_EQ(board->PlaceStones(std::vector{At(1, 0, W), At(2, 2, B), At(0, 0, W), At(2, 2, W)}),
              1);
    EXPECT_EQ(Diagram(*board), (TRows{".X..", "X...", "..X."}));
    EXPECT_EQ(NumberAt(2, 2), 2 + 1);
    // Nothing placed: no step.
    EXPECT_EQ(board->PlaceStones(std::vector{At(0, 0, W)}), 0);
    EXPECT_EQ(board->Current, 2);
}

// Filling the board but two eyes uses 9998 move numbers in one step; a kill takes one more,
// and one move more takes the last number the history would have held.
TEST_F(SetupStep, MoveNumbersRunOutWhereTheHistoryWouldHave) {
    Start(TRows(100, std::string(100, '.')));
    std::vector<TSetupStone> stones;
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c)
            if (!(r == 50 && (c == 10 || c == 60)))
                stones.push_back(At(c, r, B));
    ASSERT_EQ(board->PlaceStones(stones), 9998);
    EXPECT_EQ(board->Current, 1);
    board->Position().ToMove = TStone::Empty;
    ASSERT_TRUE(board->KillGroup(board->At(0, 0)));
    board->Position().ToMove = W;
    ASSERT_TRUE(board->PlayStone(board->At(5, 5), true));
    EXPECT_EQ(NumberAt(5, 5), MaxHistory);
    EXPECT_FALSE(board->PlayStone(board->At(7, 7), true));
    EXPECT_EQ(board->PlaceStones(std::vector{At(7, 7, B)}), 0);
    EXPECT_EQ(board->Current, 3);
}

// Random games of moves and setup nodes on small boards, with many captures and kos: after
// every action both ways stand on the same stones, numbers, captives and side to move.
TEST(SetupStepRandom, MatchesPlacingOneByOne) {
    std::mt19937 random(12);
    for (int game = 0; game < 1500; ++game) {
        const int columns = 2 + static_cast<int>(random() % 4),
                  rows = 2 + static_cast<int>(random() % 3);
        const bool wrap = random() % 2 == 0;
        auto stepped = NewBoard<TGridGraph>(columns, rows, wrap);
        auto single = NewBoard<TGridGraph>(columns, rows, wrap);
        stepped->NewGame(B);
        single->NewGame(B);
        std::uniform_int_distribution<int> point(0, columns * rows - 1);
        for (int action = 0; action < 60; ++action) {
            if (random() % 3 == 0) {
                const TStone colour = random() % 2 ? B : W;
                const int p = point(random);
                const bool alternate = random() % 4 != 0;
                ASSERT_EQ(stepped->Play({colour, p, alternate}), single->Play({colour, p, alternate}))
                    << game;
            } else {
                std::vector<TSetupStone> stones(1 + random() % 6);
                for (TSetupStone& stone : stones)
                    stone = {point(random), random() % 2 ? B : W};
                const std::int32_t current = stepped->Current;
                ASSERT_EQ(stepped->PlaceStones(stones), PlaceOneByOne(*single, stones)) << game;
                ASSERT_LE(stepped->Current - current, static_cast<int>(stones.size()));
            }
            const TPosition& a = stepped->Position();
            const TPosition& b = single->Position();
            ASSERT_EQ(a.Colours, b.Colours) << game << " " << action;
            ASSERT_EQ(a.MoveNumbers, b.MoveNumbers) << game << " " << action;
            ASSERT_EQ(a.Captives, b.Captives);
            ASSERT_EQ(a.ToMove, b.ToMove);
            ASSERT_EQ(a.MoveCount, b.MoveCount);
            stepped->RedoLimit = stepped->Current;
            ASSERT_EQ(CheckInvariants(*stepped), "") << game << " " << action;
        }
    }
}

} // namespace
