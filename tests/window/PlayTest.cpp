/*
 * Drives the main window with simulated clicks, buttons and size fields, and checks that stones,
 * scores, side to move and undo history follow. Each result is read from the current board in
 * Form->Session.Board, from the labels and PlayerGroup, or from both. The score and full-history
 * tests also change the board directly, so they call the refresh or click afterwards themselves.
 * Undo can move between two boards, so the history tests keep raw board pointers purely to tell
 * which one is showing.
 */
#include "WindowFixture.h"

#include "flat/USquare.h"

namespace {
QColor TextColour(QLabel* Label) {
    return Label->palette().color(QPalette::WindowText);
}
QColor Background(QLabel* Label) {
    return Label->palette().color(QPalette::Window);
}
const QColor Gold(221, 153, 34);
} // namespace

class PlayTest : public WindowTest {
protected:
    // Lattice point of the current rectangular board, columns and rows from 1.
    int At(int Column, int Row) const {
        // The cast is unchecked, so this may be called only while the current board is a TRect.
        // The board is looked up on each call, so after a size change the same column and row give
        // the index on the new board.
        return static_cast<TRect&>(*Form->Session.Board).PointIndex(Column, Row);
    }
    // The order matters: every expected list below reads Black territory, White territory, Black's
    // prisoners, White's prisoners, difference.
    QStringList Labels() const {
        return {Form->BlackTerritoryLabel->text(), Form->WhiteTerritoryLabel->text(),
                Form->BlackCaptiveLabel->text(), Form->WhiteCaptiveLabel->text(),
                Form->DifferenceLabel->text()};
    }
};

TEST_F(PlayTest, NewGameShowsZeroesInGrey) {
    EXPECT_EQ(Labels(), QStringList({"0", "0", "0", "0", "0"}));
    EXPECT_EQ(TextColour(Form->DifferenceLabel), QColor(153, 153, 153));
    EXPECT_EQ(Background(Form->DifferenceLabel), Gold);
    EXPECT_EQ(Background(Form->BlackTerritoryLabel), QColor(Qt::black));
    EXPECT_EQ(TextColour(Form->BlackTerritoryLabel), Gold);
    EXPECT_EQ(Background(Form->WhiteCaptiveLabel), QColor(Qt::white));
    EXPECT_EQ(TextColour(Form->WhiteCaptiveLabel), QColor(Qt::black));
}

TEST_F(PlayTest, ClickPlaysAndRefreshesPlayerAndScores) {
    ClickPoint(At(4, 4));
    EXPECT_EQ(Form->Session.Board->Position().Colours[static_cast<std::size_t>(At(4, 4))], TStone::Black);
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 1);
    // A lone stone on 19 by 19 leaves 361 - 1 = 360 empty points, and all of them touch only
    // Black.
    EXPECT_EQ(Labels(), QStringList({"360", "0", "0", "0", "360"}));
    EXPECT_EQ(TextColour(Form->DifferenceLabel), QColor(Qt::black));
}

TEST_F(PlayTest, ShiftClickKeepsTheSide) {
    ClickPoint(At(4, 4), Qt::ShiftModifier);
    EXPECT_EQ(Form->Session.Board->Position().Colours[static_cast<std::size_t>(At(4, 4))], TStone::Black);
    EXPECT_EQ(Form->Session.Board->Position().ToMove, TStone::Black);
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 0);
}

TEST_F(PlayTest, PlayerChoiceSetsTheSideToMove) {
    // Items 0, 1 and 2 stand for Black, White and kill mode, which the position holds as ToMove
    // Black, White and Empty.
    Form->PlayerGroup->Item(1)->click();
    EXPECT_EQ(Form->Session.Board->Position().ToMove, TStone::White);
    ClickPoint(At(3, 3));
    EXPECT_EQ(Form->Session.Board->Position().Colours[static_cast<std::size_t>(At(3, 3))], TStone::White);
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 0);
}

TEST_F(PlayTest, KillModeRemovesGroupAndStaysInKill) {
    // Shift keeps Black to move, so the five clicks build one connected black group instead of
    // alternating colours.
    for (int row = 3; row <= 7; ++row)
        ClickPoint(At(5, row), Qt::ShiftModifier);
    Form->PlayerGroup->Item(2)->click();
    EXPECT_EQ(Form->Session.Board->Position().ToMove, TStone::Empty);
    ClickPoint(At(5, 5));
    for (int row = 3; row <= 7; ++row)
        EXPECT_EQ(Form->Session.Board->Position().Colours[static_cast<std::size_t>(At(5, row))], TStone::Empty);
    // Five black stones taken off count as prisoners of White.
    EXPECT_EQ(Form->WhiteCaptiveLabel->text(), "5");
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 2);
}

TEST_F(PlayTest, RefusedClickStillRefreshes) {
    ClickPoint(At(4, 4));
    // The second click lands on an occupied point and changes no position, so only a refresh can
    // replace this text.
    Form->BlackTerritoryLabel->setText("stale");
    const std::int32_t current = Form->Session.Board->Current;
    ClickPoint(At(4, 4));
    EXPECT_EQ(Form->Session.Board->Current, current);
    EXPECT_EQ(Form->BlackTerritoryLabel->text(), "360");
}

TEST_F(PlayTest, ScoresCountTerritoryAndPrisoners) {
    // Black walls off columns 1 and 2, White owns column 5; the prisoners vary.
    TypeOver(Form->WidthEdit, "5");
    struct Case {
        int BlackPrisoners, WhitePrisoners;
        const char* Difference;
        QColor Colour;
    };
    // With territory of 10 and 5, the cases give 12 to 9, 12 to 15 and 12 to 12. The label shows
    // the size of the gap without a sign, and its colour names the leader, grey for a tie.
    const std::vector<Case> cases = {
        {2, 4, "3", Qt::black},
        {2, 10, "3", Qt::white},
        {2, 7, "0", QColor(153, 153, 153)},
    };
    for (const Case& c : cases) {
        // Stones and captives are assigned, not added, so each case overwrites the one before on
        // the same position.
        TPosition& p = Form->Session.Board->Position();
        for (int row = 1; row <= 5; ++row) {
            p.Colours[static_cast<std::size_t>(At(3, row))] = TStone::Black;
            p.Colours[static_cast<std::size_t>(At(4, row))] = TStone::White;
        }
        // Captives is indexed by the colour of the stones taken, so Black's prisoners sit under
        // White.
        p.Captives[TStone::White] = c.BlackPrisoners;
        p.Captives[TStone::Black] = c.WhitePrisoners;
        // Writing to the position directly bypasses the window, so the labels must be refreshed by
        // hand.
        Form->writeScores();
        EXPECT_EQ(Labels(), QStringList({"10", "5", QString::number(c.BlackPrisoners),
                                         QString::number(c.WhitePrisoners), c.Difference}));
        EXPECT_EQ(TextColour(Form->DifferenceLabel), c.Colour);
    }
}

TEST_F(PlayTest, UndoAndRedoWalkTheHistory) {
    ClickPoint(At(3, 3));
    ClickPoint(At(5, 5));
    ClickPoint(At(7, 7));
    Form->UndoButton->click();
    Form->UndoButton->click();
    EXPECT_EQ(Form->Session.Board->Current, 1);
    Form->RedoButton->click();
    EXPECT_EQ(Form->Session.Board->Current, 2);
    Form->RedoButton->click();
    EXPECT_EQ(Form->Session.Board->Current, 3);
    // Already at the newest of three moves, so this press must leave Current at 3.
    Form->RedoButton->click();
    EXPECT_EQ(Form->Session.Board->Current, 3);
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 1); // as the last click left it
}

TEST_F(PlayTest, ClickAfterUndoCutsTheRedoLine) {
    ClickPoint(At(3, 3));
    ClickPoint(At(5, 5));
    ClickPoint(At(7, 7));
    Form->UndoButton->click();
    Form->UndoButton->click();
    ClickPoint(At(9, 9));
    EXPECT_EQ(Form->Session.Board->Current, 2);
    // Two undos leave Current at 1. The new move becomes step 2 and the limit drops from 3 to 2,
    // so the old moves are out of reach.
    EXPECT_EQ(Form->Session.Board->RedoLimit, 2);
    Form->RedoButton->click();
    EXPECT_EQ(Form->Session.Board->Current, 2);
}

TEST_F(PlayTest, UndoAtFirstPositionSwapsWithPreviousBoard) {
    TBoard* nineteen = Form->Session.Board.get();
    ClickPoint(At(4, 4));
    ClickPoint(At(16, 16));
    Form->WidthEdit->setText("13");
    TBoard* thirteen = Form->Session.Board.get();
    ASSERT_NE(thirteen, nineteen);
    Form->UndoButton->click();
    EXPECT_EQ(Form->Session.Board.get(), nineteen);
    EXPECT_EQ(Form->Session.PreviousBoard.get(), thirteen);
    EXPECT_EQ(Form->Session.Board->Current, 2);
    // The swap brings back the 19-wide board but leaves the size field as typed.
    EXPECT_EQ(Form->WidthEdit->text(), "13");
    // Two presses take this board from step 2 to 0, and only the next one crosses over. The other
    // board is still at its first position, so one press there crosses back.
    Form->UndoButton->click();
    Form->UndoButton->click();
    EXPECT_EQ(Form->Session.Board->Current, 0);
    EXPECT_EQ(Form->Session.Board.get(), nineteen);
    Form->UndoButton->click();
    EXPECT_EQ(Form->Session.Board.get(), thirteen);
    Form->UndoButton->click();
    EXPECT_EQ(Form->Session.Board.get(), nineteen);
    // Redo never crosses to the other board.
    Form->RedoButton->click();
    EXPECT_EQ(Form->Session.Board.get(), nineteen);
    EXPECT_EQ(Form->Session.Board->Current, 1);
}

TEST_F(PlayTest, UndoWithoutPreviousBoardOnlyRedraws) {
    TBoard* only = Form->Session.Board.get();
    Form->UndoButton->click();
    EXPECT_EQ(Form->Session.Board.get(), only);
    EXPECT_EQ(Form->Session.Board->Current, 0);
}

TEST_F(PlayTest, AFullHistorySaysSoOnce) {
    TBoard& board = *Form->Session.Board;
    // Fill the board with black stones and take them off again until the history is full.
    while (board.Current < MaxHistory) {
        board.Position().ToMove = TStone::Black;
        // Current is tested here as well because the limit can be reached in the middle of a fill.
        for (int p = 0; p < board.PointCount && board.Current < MaxHistory; ++p)
            board.PlayStone(p, false);
        board.Position().ToMove = TStone::Empty;
        if (board.Current < MaxHistory) {
            // A failed removal ends the test here instead of letting the outer loop run on over a
            // full board.
            ASSERT_TRUE(board.KillGroup(0));
        }
    }
    board.AcceptStep();
    ClickPoint(At(10, 10));
    ASSERT_EQ(Desktop.Messages.size(), 1);
    EXPECT_EQ(Desktop.Messages[0], FullHistoryMessage());
    ClickPoint(At(11, 11));
    EXPECT_EQ(Desktop.Messages.size(), 1); // once is enough
    EXPECT_EQ(board.Current, MaxHistory);
}

TEST_F(PlayTest, TheBoardImageIsCappedInAWindowBeyondAnyScreen) {
    ResizeOuter(MaxImageSide + 2000, 400);
    EXPECT_EQ(Form->boardImage->width(), MaxImageSide);
    EXPECT_GT(Form->boardImage->height(), 0);
}
