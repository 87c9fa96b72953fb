// The one way to play: TBoard::Play's refusals, its redo line and the step each action keeps.
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <random>

namespace {
using TRows = std::vector<std::string>;
constexpr TStone B = TStone::Black;
constexpr TStone W = TStone::White;

// The board is null until Start runs, so a test calls Start before it uses At or board.
class PlayEntry : public ::testing::Test {
protected:
    std::unique_ptr<TGridGraph> board;

    // The first row gives the width and the number of rows the height, so rows must hold at least
    // one row and be equally long. NewGame comes first because SetStones puts the diagram on the
    // game already begun.
    void Start(const TRows& rows, TStone toMove = B) {
        board =
            NewBoard<TGridGraph>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        board->NewGame(toMove);
        SetStones(*board, rows);
    }
    int At(int c, int r) const { return board->At(c, r); }
};
} // namespace

TEST_F(PlayEntry, EachRefusalSaysWhyAndChangesNothing) {
    // Black's stone at (2, 1) takes the white one at (1, 1); White may not take back at once.
    const TRows ko = {".XO.", "XO.O", ".XO."};
    struct Case {
        const char* What;
        TMove Move;
        TRefusal Expected;
    };
    Start(ko);
    // White's (1, 1) has Black on its other three sides, so Black at (2, 1) takes its last
    // liberty. The board now differs from the diagram by these two stones alone, and White is to
    // move.
    ASSERT_EQ(board->Play({B, At(2, 1), true}), TRefusal::None);
    // White at (0, 0) touches just Black's (1, 0) and (0, 1), and both still breathe through the
    // emptied (1, 1), so nothing is captured and the stone has no liberty. White at (1, 1) would
    // take (2, 1) back and restore the diagram with Black to move.
    const Case cases[] = {
        {"occupied", {W, At(1, 0), true}, TRefusal::Occupied},
        {"suicide", {W, At(0, 0), true}, TRefusal::Suicide},
        {"retake", {W, At(1, 1), true}, TRefusal::Repetition},
        {"kill on an empty point", {TStone::Empty, At(3, 0), false}, TRefusal::NoStone},
    };
    for (const Case& c : cases) {
        const std::int32_t current = board->Current;
        const TStone toMove = board->Position().ToMove;
        // Refusal is asked before Play, on the same position, so the two answers can be compared.
        EXPECT_EQ(board->Refusal(c.Move), c.Expected) << c.What;
        EXPECT_EQ(board->Play(c.Move), c.Expected) << c.What;
        EXPECT_EQ(board->Current, current) << c.What;
        EXPECT_EQ(board->RedoLimit, current) << c.What;
        // The kill names Empty while White is to move, so this case would show a refused move that
        // had already written its colour into the position.
        EXPECT_EQ(board->Position().ToMove, toMove) << c.What;
    }
}

TEST_F(PlayEntry, AcceptedMoveEndsTheRedoLineAndARefusedOneKeepsIt) {
    Start({"...", "...", "..."});
    ASSERT_EQ(board->Play({B, At(0, 0), true}), TRefusal::None);
    ASSERT_EQ(board->Play({W, At(1, 1), true}), TRefusal::None);
    // Current goes back from 2 to 1 while RedoLimit stays 2, which leaves White's stone as the one
    // step to redo.
    ASSERT_TRUE(board->UndoStep());
    EXPECT_EQ(board->Play({B, At(0, 0), true}), TRefusal::Occupied);
    EXPECT_EQ(board->RedoLimit, board->Current + 1);
    EXPECT_EQ(board->History[static_cast<std::size_t>(board->RedoLimit)]->Colours[At(1, 1)], W);
    // The accepted move takes Current from 1 to 2 again, level with RedoLimit, so nothing is left
    // to redo.
    EXPECT_EQ(board->Play({B, At(2, 2), true}), TRefusal::None);
    EXPECT_EQ(board->RedoLimit, board->Current);
}

// GTP and records name the colour of every move: the position it is played from takes that
// colour, so that undo shows who played.
TEST_F(PlayEntry, TheNamedColourPlaysAndThePositionBeforeRemembersIt) {
    Start({"...", "...", "..."});
    // The game began with Black to move, so the W found one position back can only come from the
    // move itself.
    ASSERT_EQ(board->Play({W, At(0, 0), true}), TRefusal::None);
    EXPECT_EQ(board->History[static_cast<std::size_t>(board->Current - 1)]->ToMove, W);
    EXPECT_EQ(board->Position().ToMove, B);
    // With false as the last member the turn stays with the colour named. Black was to move here,
    // so White must be written in.
    ASSERT_EQ(board->Play({W, At(1, 0), false}), TRefusal::None);
    EXPECT_EQ(board->Position().ToMove, W);
    ASSERT_EQ(board->Play({W, NoPoint, true}), TRefusal::None);
    EXPECT_EQ(board->Position().ToMove, B);
}

TEST_F(PlayEntry, EveryStepKeepsWhatHappened) {
    Start({"...", ".O.", "..."});
    ASSERT_EQ(board->Play({B, At(0, 0), true}), TRefusal::None);
    ASSERT_EQ(board->Play({W, NoPoint, true}), TRefusal::None);
    const std::vector<TSetupStone> setup = {{At(2, 2), W}, {At(0, 2), B}};
    ASSERT_EQ(board->PlaceStones(setup), 2);
    ASSERT_EQ(board->Play({TStone::Empty, At(1, 1), false}), TRefusal::None);
    // Four actions made one step each, the two setup stones sharing theirs, so the first lies
    // three below Current wherever the diagram's own step left the count.
    const std::int32_t first = board->Current - 3;

    const TStep& stone = board->StepAt(first);
    EXPECT_EQ(stone.Action, TAction::Stone);
    EXPECT_EQ(stone.Colour, B);
    EXPECT_EQ(stone.Point, At(0, 0));
    const TStep& pass = board->StepAt(first + 1);
    EXPECT_EQ(pass.Action, TAction::Pass);
    EXPECT_EQ(pass.Colour, W);
    EXPECT_TRUE(board->IsPass(first + 1));
    const TStep& placed = board->StepAt(first + 2);
    EXPECT_EQ(placed.Action, TAction::Setup);
    ASSERT_EQ(placed.Stones.size(), 2u);
    EXPECT_EQ(placed.Stones[0].Point, setup[0].Point);
    EXPECT_EQ(placed.Stones[1].Colour, B);
    const TStep& kill = board->StepAt(first + 3);
    EXPECT_EQ(kill.Action, TAction::Kill);
    // A kill keeps the colour of the stone removed: the move named Empty, and Black was to move.
    EXPECT_EQ(kill.Colour, W);
    EXPECT_EQ(kill.Point, At(1, 1));
    EXPECT_EQ(Diagram(*board), (TRows{"X..", "...", "X.O"}));
}

// The kept step says a pass exactly when the step left every stone where it was.
TEST_F(PlayEntry, KeptPassesAgreeWithTheStonesOnRandomGames) {
    std::mt19937 random(19);
    for (int game = 0; game < 20; ++game) {
        Start({".....", ".....", ".....", ".....", "....."});
        for (int action = 0; action < 80; ++action) {
            // Of ten values, 0 passes, 1 kills, 2 undoes when there is something to undo, and the
            // rest play a stone, with 3 keeping the turn. Refusals are ignored, since a refused
            // action adds no step.
            const int what = static_cast<int>(random() % 10);
            const TStone colour = random() % 2 ? B : W;
            const int p = static_cast<int>(random() % 25);
            if (what == 0)
                board->Play({colour, NoPoint, true});
            else if (what == 1)
                board->Play({TStone::Empty, p, false});
            else if (what == 2 && board->Current > 0)
                board->UndoStep();
            else
                board->Play({colour, p, what != 3});
        }
        // Running to RedoLimit instead of Current takes in the steps that were undone but can
        // still be redone.
        for (std::int32_t i = 1; i <= board->RedoLimit; ++i) {
            const TPosition& after = *board->History[static_cast<std::size_t>(i)];
            const TPosition& before = *board->History[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(board->IsPass(i), after.Colours == before.Colours) << game << " " << i;
            // One number per step holds because these games have no setup steps, which use a
            // number for each stone.
            EXPECT_EQ(after.MoveCount, before.MoveCount + 1) << game << " " << i;
        }
    }
}
