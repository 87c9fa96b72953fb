/*
 * Checks the line of positions a board keeps: an accepted action fills the next History slot,
 * Current selects the slot shown, and RedoLimit marks how far Redo may go. Undo and redo only move
 * Current, while a new action writes over the slot after it and ends the line there. Slots are
 * made when first needed, reused by a later game and end at index MaxHistory. Several tests set
 * Current or a position's fields directly to reach a state without playing up to it.
 */
#include "support/RecordingCanvas.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

namespace {
class History : public ::testing::Test {
protected:
    std::unique_ptr<TGridGraph> board = NewBoard<TGridGraph>(19, 19);
    void SetUp() override { board->NewGame(TStone::Black); }
    // A failed ASSERT_TRUE returns from Play alone: the step is not accepted, and the calling test
    // goes on.
    void Play(int p) {
        ASSERT_TRUE(board->PlayStone(p, true)) << p;
        board->AcceptStep();
    }
};
} // namespace

TEST_F(History, NewGameStartsAnEmptyPosition) {
    board->NewGame(TStone::White);
    const TPosition& start = board->Position();
    EXPECT_EQ(board->Current, 0);
    EXPECT_EQ(board->RedoLimit, 0);
    EXPECT_EQ(start.ToMove, TStone::White);
    EXPECT_EQ(start.Captives, TColourCounts{});
    for (int p = 0; p < board->PointCount; ++p) {
        EXPECT_EQ(start.Colours[static_cast<std::size_t>(p)], TStone::Empty);
        EXPECT_EQ(start.MoveNumbers[static_cast<std::size_t>(p)], 0);
    }
}

TEST_F(History, PositionBuffersHoldTheBoardsOwnPoints) {
    EXPECT_EQ(board->Position().Colours.size(), 361u);
    EXPECT_EQ(board->Position().MoveNumbers.size(), 361u);
}

TEST_F(History, NewGameKeepsLaterBuffersForReuse) {
    Play(0);
    Play(1);
    // Slot 1 holds a stone on 0 from the first game. The move on 40 must land in the same buffer
    // with that old stone gone, so reuse has to overwrite the old contents.
    const TPosition* slot1 = board->History[1].get();
    board->NewGame(TStone::Black);
    EXPECT_EQ(board->History[1].get(), slot1);
    Play(40);
    EXPECT_EQ(board->History[1].get(), slot1);
    EXPECT_EQ(board->History[1]->Colours[0], TStone::Empty);
    EXPECT_EQ(board->History[1]->Colours[40], TStone::Black);
}

TEST_F(History, PopStopsAtTheStart) {
    board->PopPosition();
    EXPECT_EQ(board->Current, 0);
}

TEST_F(History, UndoRedoWalkTheLineAndANewMoveEndsIt) {
    Play(0);
    Play(50);
    Play(100);
    // Setting Current leaves RedoLimit at 3, which keeps steps 2 and 3 within reach of Redo.
    board->Current = 1; // two Undo steps
    EXPECT_EQ(board->RedoLimit, 3);
    board->Current = 3; // two Redo steps
    EXPECT_EQ(board->Position().Colours[100], TStone::Black);
    EXPECT_EQ(board->Position().ToMove, TStone::White);

    board->Current = 1;
    TRecordingImage image(400, 400);
    // Click finds its point by pixel, so Draw must first give the points their screen positions.
    board->Draw(image, false, false, false);
    const TBoardPoint& target = board->Points[200];
    // Step 1 has White to move, so 200 gets a white stone. It is written to slot 2 in place of the
    // old move on 50, and RedoLimit drops from 3 to 2.
    board->Click(image, target.ScreenX, target.ScreenY, true);
    EXPECT_EQ(board->Current, 2);
    EXPECT_EQ(board->RedoLimit, 2);
    EXPECT_EQ(board->Position().Colours[200], TStone::White);
    EXPECT_EQ(board->Position().Colours[50], TStone::Empty);
}

TEST_F(History, PushCarriesSideAndCaptivesOfTheShownSlot) {
    Play(0);
    board->Position().Captives[TStone::White] = 4;
    Play(1);
    board->Position().Captives[TStone::White] = 9;
    // The push copies the shown slot 1 and not the latest one: 4 captives instead of 9, and no
    // stone on 1.
    board->Current = 1;
    board->PushPosition();
    EXPECT_EQ(board->Position().ToMove, TStone::White);
    EXPECT_EQ(board->Position().Captives[TStone::White], 4);
    EXPECT_EQ(board->Position().Colours[1], TStone::Empty);
}

TEST_F(History, FullHistoryRefusesEveryAction) {
    auto small = NewBoard<TGridGraph>(2, 1);
    small->NewGame(TStone::Black);
    for (int k = 0; k < MaxHistory; ++k)
        small->PushPosition();
    ASSERT_EQ(small->Current, MaxHistory);
    // The white stone gives KillGroup a group to take, and Black on 0 would capture it, so both
    // actions are refused for the full history alone.
    small->Position().Colours[1] = TStone::White;
    EXPECT_FALSE(small->PlayStone(0, true));
    EXPECT_FALSE(small->KillGroup(1));
    EXPECT_EQ(small->Current, MaxHistory);
    EXPECT_EQ(small->Position().Colours[0], TStone::Empty);
    EXPECT_EQ(small->Position().Colours[1], TStone::White);
}

TEST_F(History, FreeHistoryReleasesEveryBuffer) {
    Play(0);
    Play(1);
    board->FreeHistory();
    for (const auto& slot : board->History)
        EXPECT_FALSE(slot);
}

TEST_F(History, APassIsAStepOfItsOwnThatUndoAndRedoWalkOver) {
    Play(40);
    ASSERT_TRUE(board->Pass()); // White passes
    board->AcceptStep();
    EXPECT_EQ(board->Current, 2);
    EXPECT_EQ(board->Position().ToMove, TStone::Black);
    EXPECT_EQ(board->Position().Colours, board->History[1]->Colours);
    EXPECT_EQ(board->Position().MoveNumbers, board->History[1]->MoveNumbers);
    Play(41);
    board->Position().ToMove = TStone::Empty;
    ASSERT_TRUE(board->KillGroup(41));
    board->AcceptStep();
    // Only the pass left every stone as it was.
    EXPECT_FALSE(board->IsPass(1));
    EXPECT_TRUE(board->IsPass(2));
    EXPECT_FALSE(board->IsPass(3));
    // Killing 41 brings back the stones of step 2, yet step 4 is no pass because it differs from
    // step 3.
    EXPECT_FALSE(board->IsPass(4));
    // Step 0 has no step before it and step 5 was not made; both answer false instead of reading a
    // missing slot.
    EXPECT_FALSE(board->IsPass(0));
    EXPECT_FALSE(board->IsPass(5));
    ASSERT_TRUE(board->UndoStep());
    ASSERT_TRUE(board->UndoStep());
    ASSERT_TRUE(board->UndoStep());
    EXPECT_EQ(board->Position().ToMove, TStone::White); // before the pass
    ASSERT_TRUE(board->RedoStep());
    EXPECT_EQ(board->Position().ToMove, TStone::Black);
    EXPECT_TRUE(board->IsPass(2)); // the redo line keeps it
}

TEST_F(History, APassIsRefusedOnlyByAFullHistory) {
    board->Current = MaxHistory - 1;
    // Pass copies the slot at Current, so the slots up to MaxHistory - 1 are made here. Slot
    // MaxHistory is the last one and is left for the first Pass to fill.
    for (int k = 0; k < MaxHistory; ++k)
        if (!board->History[static_cast<std::size_t>(k)])
            board->History[static_cast<std::size_t>(k)] = std::make_unique<TPosition>(board->PointCount);
    ASSERT_TRUE(board->Pass());
    EXPECT_EQ(board->Current, MaxHistory);
    EXPECT_FALSE(board->Pass());
    EXPECT_EQ(board->Current, MaxHistory);
}
