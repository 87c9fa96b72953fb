/*
 * Runs the rules of play on small boards drawn as text, with X for Black, O for White and a dot
 * for an empty point. Start builds the board and records the drawn stones as step 1, so the first
 * move after a drawn setup is step 2. Play then makes a move and accepts it only if the board took
 * it; tests of refused moves check that the position and the redo line are left alone. The last
 * two tests do without the fixture and go from pixels to points, as a mouse click does.
 */
#include "support/RecordingCanvas.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

namespace {
using TRows = std::vector<std::string>;

class MoveRules : public ::testing::Test {
protected:
    std::unique_ptr<TGridGraph> board;

    // The width is taken from the first row, so there must be at least one row, and the rows are
    // meant to be equally long.
    void Start(const TRows& rows, TStone toMove = TStone::Black) {
        board =
            NewBoard<TGridGraph>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        board->NewGame(toMove);
        SetStones(*board, rows);
    }
    int At(int c, int r) const { return board->At(c, r); }
    // A move as the window makes it: accepted moves end any redo line.
    bool Play(int c, int r, bool alternate = true) {
        const bool accepted = board->PlayStone(At(c, r), alternate);
        // Accepting after a refusal would cut off the redo line, so AcceptStep runs only for a
        // move that was taken.
        if (accepted)
            board->AcceptStep();
        return accepted;
    }
};
} // namespace

TEST_F(MoveRules, OccupiedPointIsRefusedWithNothingChanged) {
    Start({"X..", "...", "..."});
    EXPECT_FALSE(Play(0, 0));
    EXPECT_EQ(board->Current, 1); // the setup step
    // The refusal comes before a buffer for step 2 is made.
    EXPECT_FALSE(board->History[2]);
}

TEST_F(MoveRules, CaptureComesBeforeSuicideAndTakesEveryGroup) {
    Start({".OX..", "OX...", "X...."});
    // The corner has no liberty until both white stones, each a group of its own, are taken.
    // Testing for suicide first would refuse the move. Captives are counted under the colour of
    // the stones removed, here White.
    ASSERT_TRUE(Play(0, 0));
    EXPECT_EQ(Diagram(*board), (TRows{"X.X..", ".X...", "X...."}));
    EXPECT_EQ(board->Position().Captives[TStone::White], 2);
    EXPECT_EQ(board->Position().ToMove, TStone::White);
}

TEST_F(MoveRules, GroupTouchedTwiceIsRemovedOnce) {
    Start({"XOO", "X.O", "XXX"});
    // The new stone touches the white chain at (1, 0) and at (2, 1). Removing it on both contacts
    // must still count 3 captives, not 6.
    ASSERT_TRUE(Play(1, 1));
    EXPECT_EQ(Diagram(*board), (TRows{"X..", "XX.", "XXX"}));
    EXPECT_EQ(board->Position().Captives[TStone::White], 3);
}

TEST_F(MoveRules, SuicideOfAGroupIsRefused) {
    Start({"O.X..", "XXX..", "....."}, TStone::White);
    // White's stone would join the one in the corner, and the two together have no liberty and
    // capture nothing.
    EXPECT_FALSE(Play(1, 0));
    EXPECT_EQ(board->Current, 1);
    EXPECT_EQ(Diagram(*board), (TRows{"O.X..", "XXX..", "....."}));
}

TEST_F(MoveRules, KoRecaptureWaitsOneMoveEachSide) {
    Start({".XO...", "XO.O..", ".XO...", "......"});
    ASSERT_TRUE(Play(2, 1));  // Black takes the ko
    // Taking back would restore the stones of step 1 with Black to move again, which is the
    // repetition that is refused.
    EXPECT_FALSE(Play(1, 1)); // White may not take back at once
    EXPECT_EQ(board->Current, 2);
    EXPECT_EQ(board->Position().ToMove, TStone::White);
    ASSERT_TRUE(Play(5, 3)); // White elsewhere
    ASSERT_TRUE(Play(4, 3)); // Black elsewhere
    // The stones at (5, 3) and (4, 3) make the board differ from the earlier position, so the same
    // recapture is no repetition.
    EXPECT_TRUE(Play(1, 1)); // now the recapture stands
    EXPECT_EQ(board->Position().Colours[static_cast<std::size_t>(At(2, 1))], TStone::Empty);
}

TEST_F(MoveRules, RepetitionCountsTheSideToMove) {
    Start({".XO...", "XO.O..", ".XO...", "......"});
    ASSERT_TRUE(Play(2, 1, false));           // Black takes the ko and keeps the move
    board->Position().ToMove = TStone::White; // the player picks White
    // With Shift the recapture leaves White to move: not the position of two actions back.
    EXPECT_TRUE(Play(1, 1, false));
    EXPECT_EQ(board->Position().ToMove, TStone::White);
}

TEST_F(MoveRules, RefusedMoveKeepsRedoLine) {
    Start({"O.X..", "XXX..", "....."});
    ASSERT_TRUE(Play(4, 2));
    ASSERT_TRUE(Play(4, 1));
    ASSERT_TRUE(Play(3, 2));
    ASSERT_TRUE(board->UndoStep());
    ASSERT_TRUE(board->UndoStep()); // White to move
    const TPosition* redoSlot = board->History[3].get();
    // This has to be a copy, because redoSlot points at the live buffer that the refused move
    // could write to. Current is 2, so a trial of the move would use slot 3, the first step of the
    // redo line.
    const TPosition before = *redoSlot;
    EXPECT_FALSE(Play(1, 0)); // suicide
    EXPECT_EQ(board->Current, 2);
    EXPECT_EQ(board->RedoLimit, 4);
    ASSERT_TRUE(board->History[3]);
    EXPECT_EQ(board->History[3]->Colours, before.Colours);
    EXPECT_EQ(board->History[3]->MoveNumbers, before.MoveNumbers);
    EXPECT_EQ(board->History[3]->ToMove, before.ToMove);
    EXPECT_EQ(board->History[4]->Colours[static_cast<std::size_t>(At(3, 2))], TStone::Black);
}

TEST_F(MoveRules, KillModeRemovesWholeGroupsAndStays) {
    Start({"XX...", ".X.O.", "....."}, TStone::Empty);
    // An empty point has no group: the call returns false and no step is made.
    EXPECT_FALSE(board->KillGroup(At(0, 1)));
    EXPECT_EQ(board->Current, 1);
    // The three linked black stones go although they have liberties. The side to move stays Empty,
    // so a further kill can follow.
    ASSERT_TRUE(board->KillGroup(At(1, 1)));
    EXPECT_EQ(Diagram(*board), (TRows{".....", "...O.", "....."}));
    EXPECT_EQ(board->Position().Captives[TStone::Black], 3);
    EXPECT_EQ(board->Position().ToMove, TStone::Empty);
    EXPECT_EQ(board->Current, 2);
}

TEST_F(MoveRules, MoveNumbersCountEveryAction) {
    Start({".......", "......."});
    ASSERT_TRUE(Play(0, 0));
    EXPECT_EQ(board->Position().MoveNumbers[static_cast<std::size_t>(At(0, 0))], 1);
    for (int c = 1; c < 5; ++c)
        ASSERT_TRUE(Play(c, 1));
    // The stones so far have the numbers 1 to 5. The kill uses up 6, so the next stone gets 7, and
    // the emptied point goes back to 0.
    board->Position().ToMove = TStone::Empty;
    ASSERT_TRUE(board->KillGroup(At(0, 0)));
    board->Position().ToMove = TStone::Black;
    ASSERT_TRUE(Play(6, 0));
    EXPECT_EQ(board->Position().MoveNumbers[static_cast<std::size_t>(At(6, 0))], 7);
    EXPECT_EQ(board->Position().MoveNumbers[static_cast<std::size_t>(At(0, 0))], 0);
}

TEST(NearestPoint, TiesGoToTheLowerIndexAndFarClicksToPointZero) {
    auto board = NewBoard<TLinkGraph>(3, std::vector<std::pair<int, int>>{{0, 1}, {1, 2}});
    TRecordingImage image(100, 100);
    const std::array<TPoint, 3> at{TPoint{90, 90}, TPoint{20, 50}, TPoint{40, 50}};
    for (std::size_t i = 0; i < at.size(); ++i) {
        board->Points[i].ScreenX = at[i].X;
        board->Points[i].ScreenY = at[i].Y;
    }
    // Points 1 and 2 are both 10 pixels from (30, 50), so the lower index wins.
    EXPECT_EQ(board->NearestPoint(image, 30, 50), 1);
    EXPECT_EQ(board->NearestPoint(image, 41, 49), 2);
    // With every point far outside the image the answer is still a valid index, 0, and not a
    // marker for no hit.
    for (auto& p : board->Points)
        p.ScreenX = p.ScreenY = 100000;
    EXPECT_EQ(board->NearestPoint(image, 50, 50), 0);
}

TEST(Click, PlaysOrKillsByTheSideToMove) {
    auto board = NewBoard<TGridGraph>(9, 9);
    board->NewGame(TStone::Black);
    TRecordingImage image(300, 300);
    board->Draw(image, false, false, false);
    const TBoardPoint& p = board->Points[static_cast<std::size_t>(board->At(4, 4))];
    // A click 2 pixels right of the point and 3 above it still finds it. With false as the last
    // argument the turn does not pass to White. Click accepts the step itself, so RedoLimit
    // becomes 1.
    board->Click(image, p.ScreenX + 2, p.ScreenY - 3, false);
    EXPECT_EQ(board->Position().Colours[static_cast<std::size_t>(board->At(4, 4))], TStone::Black);
    EXPECT_EQ(board->Position().ToMove, TStone::Black);
    EXPECT_EQ(board->RedoLimit, 1);
    board->Position().ToMove = TStone::Empty;
    board->Click(image, p.ScreenX, p.ScreenY, true);
    EXPECT_EQ(board->Position().Colours[static_cast<std::size_t>(board->At(4, 4))], TStone::Empty);
    EXPECT_EQ(board->RedoLimit, 2);
    // The side to move is still Empty and the point is now bare, so the click adds no step and
    // both counters stay at 2.
    board->Click(image, p.ScreenX, p.ScreenY, true); // nothing left to kill
    EXPECT_EQ(board->RedoLimit, 2);
    EXPECT_EQ(board->Current, 2);
}
