#include "WindowFixture.h"

#include "window/UAnalysisView.h"
#include "flat/URect.h"
#include "game/UGameEnd.h"
#include "window/UMenu.h"
#include "window/UOpponent.h"

#include <chrono>

namespace {
using TClock = std::chrono::steady_clock;

class OpponentTest : public WindowTest {
protected:
    TOpponent& Computer() { return *Form->Opponent; }
    void Plays(TComputerPlays Who) {
        Computer().OpponentChoice->setCurrentIndex(static_cast<int>(Who));
    }
    // Lets the window's timers run until the computer has answered.
    bool WaitForComputer(double Seconds = 60) {
        const auto end = TClock::now() + std::chrono::duration<double>(Seconds);
        while (Computer().Thinking() && TClock::now() < end)
            QTest::qWait(5);
        return !Computer().Thinking();
    }
    int At(int Column, int Row) const {
        return static_cast<TRect&>(*Form->Session.Board).PointIndex(Column, Row);
    }
    // Plays the rows' stones ('X' Black, 'O' White) straight on the board, Black to move.
    void Set(const std::vector<std::string>& Rows) {
        TBoard& board = *Form->Session.Board;
        for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(Rows[0].size()); ++c) {
                const char ch = Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                if (ch == '.')
                    continue;
                const TStone colour = ch == 'X' ? TStone::Black : TStone::White;
                ASSERT_EQ(board.Play({colour, At(c + 1, r + 1), true}), TRefusal::None);
            }
        board.Position().ToMove = TStone::Black;
        board.AcceptStep();
        Form->AfterGameStep();
    }
    // Lets the window's timers run until the computer has moved; it may think on after it.
    bool WaitForMove(double Seconds = 60) {
        const auto end = TClock::now() + std::chrono::duration<double>(Seconds);
        while (Computer().Game.Purpose() == TPurpose::Move && TClock::now() < end)
            QTest::qWait(5);
        return Computer().Game.Purpose() != TPurpose::Move;
    }
    // With Game > Think on your time on, the computer as White answers Black's stone at the
    // centre and ponders.
    void StartPondering() {
        Computer().Game.PlayoutBudget = 300;
        Form->Menu->PonderAction->trigger();
        Plays(TComputerPlays::White);
        ClickPoint(At(5, 5));
        ASSERT_TRUE(WaitForMove());
        ASSERT_EQ(Form->Session.Board->Current, 2);
    }
    static double Since(TClock::time_point Start) {
        return std::chrono::duration<double>(TClock::now() - Start).count();
    }
};
} // namespace

TEST_F(OpponentTest, NobodyIsTheDefaultAndTheWindowPlaysAsBefore) {
    EXPECT_EQ(Computer().Plays(), TComputerPlays::Nobody);
    ClickPoint(0);
    ClickPoint(1);
    EXPECT_EQ(Form->Session.Board->Current, 2);
    EXPECT_FALSE(Computer().Thinking());
}

TEST_F(OpponentTest, ComputerAnswersAsWhiteOnEveryShape) {
    Computer().Game.PlayoutBudget = 300;
    Plays(TComputerPlays::White);
    for (int kind = 0; kind < KindCount; ++kind) {
        SCOPED_TRACE(GeometryOf(static_cast<TKind>(kind)).Name);
        ChooseKind(kind);
        ClickPoint(0);
        ASSERT_TRUE(WaitForComputer());
        TBoard& board = *Form->Session.Board;
        ASSERT_EQ(board.Current, 2);
        EXPECT_EQ(board.RedoLimit, 2);
        EXPECT_FALSE(board.IsPass(2));
        EXPECT_EQ(board.Position().ToMove, TStone::Black);
        EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 0);
        int white = 0;
        for (int p = 0; p < board.PointCount; ++p)
            white += board.Position().Colours[static_cast<std::size_t>(p)] == TStone::White;
        EXPECT_EQ(white, 1);
    }
}

TEST_F(OpponentTest, UndoWhileThinkingStopsTheSearchAndDropsItsAnswer) {
    Plays(TComputerPlays::White);
    Computer().TimeChoice->setCurrentIndex(3); // 30 seconds
    ClickPoint(40);
    ASSERT_TRUE(Computer().Thinking());
    QTest::qWait(50);
    Form->UndoButton->click();
    EXPECT_FALSE(Computer().Thinking());
    EXPECT_EQ(Form->Session.Board->Current, 0);
    QTest::qWait(300);
    EXPECT_EQ(Form->Session.Board->Current, 0);
    EXPECT_EQ(Form->Session.Board->RedoLimit, 1);
    // Redo brings back the player's move; the computer is to move, and thinks.
    Form->RedoButton->click();
    EXPECT_EQ(Form->Session.Board->Current, 1);
    EXPECT_TRUE(Computer().Thinking());
    Computer().MoveNowButton->click();
    ASSERT_TRUE(WaitForComputer(10));
    EXPECT_EQ(Form->Session.Board->Current, 2);
}

TEST_F(OpponentTest, AClickWhileTheComputerIsToMoveIsIgnoredWithAHint) {
    Plays(TComputerPlays::White);
    Computer().TimeChoice->setCurrentIndex(3);
    ClickPoint(40);
    ASSERT_TRUE(Computer().Thinking());
    ClickPoint(41);
    EXPECT_EQ(Form->Session.Board->Current, 1);
    EXPECT_TRUE(Computer().ProgressLabel->text().contains("computer is to move"));
    Computer().MoveNowButton->click(); // hurries the running search
    ASSERT_TRUE(WaitForComputer(10));
    EXPECT_EQ(Form->Session.Board->Current, 2);
}

TEST_F(OpponentTest, APassIsAStepThatUndoAndRedoWalkOver) {
    ClickPoint(40);
    Computer().PassButton->click();
    TBoard& board = *Form->Session.Board;
    ASSERT_EQ(board.Current, 2);
    EXPECT_TRUE(board.IsPass(2));
    EXPECT_EQ(board.Position().ToMove, TStone::Black);
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 0);
    Form->UndoButton->click();
    EXPECT_EQ(board.Current, 1);
    EXPECT_EQ(board.Position().ToMove, TStone::White);
    Form->RedoButton->click();
    EXPECT_EQ(board.Current, 2);
    EXPECT_TRUE(board.IsPass(2));
}

TEST_F(OpponentTest, TwoPassesMarkTheDeadAndCountGivesTheResult) {
    TypeOver(Form->WidthEdit, "9");
    // Black owns the three columns on the left, White the four on the right; a white stone
    // lies in atari in Black's side.
    Set({"...XO....", ".X.XO....", "XO.XO....", ".X.XO....", "...XO....", "...XO....",
         "...XO....", "...XO....", "...XO...."});
    Computer().Game.PlayoutBudget = 4000;
    Computer().PassButton->click();
    Computer().PassButton->click();
    ASSERT_TRUE(GameEnded(*Form->Session.Board));
    ASSERT_TRUE(Computer().Counting());
    ASSERT_TRUE(WaitForComputer());
    EXPECT_TRUE(Computer().CountButton->isVisibleTo(Form.get()));
    // Marked, not removed.
    EXPECT_TRUE(Computer().Marks().IsDead(At(2, 3)));
    EXPECT_FALSE(Computer().Marks().IsDead(At(4, 5)));
    EXPECT_FALSE(Computer().Marks().IsDead(At(5, 5)));
    EXPECT_EQ(Form->Session.Board->Position().Colours[static_cast<std::size_t>(At(2, 3))],
              TStone::White);
    // The player may change the marks: the black wall dead, then alive again.
    ClickPoint(At(4, 1));
    EXPECT_TRUE(Computer().Marks().IsDead(At(4, 9)));
    ClickPoint(At(4, 9));
    EXPECT_FALSE(Computer().Marks().IsDead(At(4, 1)));
    const std::int32_t before = Form->Session.Board->Current;
    Computer().CountButton->click();
    EXPECT_FALSE(Computer().Counting());
    EXPECT_EQ(Form->Session.Board->Current, before + 1);
    // Black: 24 points and 1 prisoner; White: 36 points; komi 6.5.
    EXPECT_EQ(Form->BlackTerritoryLabel->text(), "24");
    EXPECT_EQ(Form->WhiteTerritoryLabel->text(), "36");
    EXPECT_EQ(Computer().ResultLabel->text(), "W+17.5");
    Form->UndoButton->click(); // the Kill step comes back off
    EXPECT_EQ(Form->Session.Board->Position().Colours[static_cast<std::size_t>(At(2, 3))],
              TStone::White);
}

TEST_F(OpponentTest, TheWindowNeverWaitsForTheSearch) {
    Plays(TComputerPlays::White);
    Computer().TimeChoice->setCurrentIndex(3);
    ClickPoint(40);
    ASSERT_TRUE(Computer().Thinking());
    double slowest = 0;
    for (int k = 0; k < 100; ++k) {
        const auto start = TClock::now();
        ClickPoint(k % Form->Session.Board->PointCount);
        slowest = std::max(slowest, Since(start));
    }
    const auto start = TClock::now();
    ResizeOuter(1100, 800);
    slowest = std::max(slowest, Since(start));
    EXPECT_TRUE(Computer().Thinking());
    EXPECT_EQ(Form->Session.Board->Current, 1);
    // A click or an Exit that waited for the 30-second search would take seconds; these take
    // milliseconds (bench_window measures them).
    EXPECT_LT(slowest, 1.0);
    const auto exit = TClock::now();
    Form->ExitButton->click();
    EXPECT_LT(Since(exit), 1.0);
    EXPECT_FALSE(Computer().Thinking());
}

TEST_F(OpponentTest, TheGameMenuChoosesTheComputerAndPasses) {
    TMainMenu& menu = *Form->Menu;
    menu.ComputerActions[static_cast<std::size_t>(TComputerPlays::Both)]->trigger();
    EXPECT_EQ(Computer().Plays(), TComputerPlays::Both);
    menu.ComputerActions[static_cast<std::size_t>(TComputerPlays::Nobody)]->trigger();
    EXPECT_EQ(Computer().Plays(), TComputerPlays::Nobody);
    Computer().OpponentChoice->setCurrentIndex(static_cast<int>(TComputerPlays::White));
    EXPECT_TRUE(menu.ComputerActions[static_cast<std::size_t>(TComputerPlays::White)]->isChecked());
    Computer().OpponentChoice->setCurrentIndex(static_cast<int>(TComputerPlays::Nobody));
    menu.PassAction->trigger();
    EXPECT_TRUE(Form->Session.Board->IsPass(1));
}

TEST_F(OpponentTest, OwnershipSquaresComeOverThePictureOnlyWhenAsked) {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QTest::qWait(50); // the window settles at its size first
    ClickPoint(40);
    ClickPoint(200);
    const auto shown = [this] {
        return Form->boardImage->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage without = shown();
    Computer().Game.PlayoutBudget = 500;
    Form->Menu->OwnershipAction->trigger();
    EXPECT_TRUE(Computer().OwnershipCheck->isChecked());
    ASSERT_TRUE(WaitForComputer());
    EXPECT_NE(shown(), without);
    Form->Menu->OwnershipAction->trigger();
    EXPECT_EQ(shown(), without);
}

TEST_F(OpponentTest, AComputerThatStaysFarBehindResignsAndTheGameStays) {
    TypeOver(Form->WidthEdit, "7");
    // Black has walled off the whole board; White has nothing.
    Set({"..X..X.", "..X..X.", "..X..X.", "..X..X.", "..X..X.", "..X..X.", "..X..X."});
    Computer().Game.PlayoutBudget = 600;
    Plays(TComputerPlays::White);
    Form->Session.SetToMove(TStone::White);
    Computer().MoveNowButton->click();
    for (int turn = 0; turn < 6 && Computer().Plays() == TComputerPlays::White; ++turn) {
        ASSERT_TRUE(WaitForComputer());
        if (Computer().Plays() != TComputerPlays::White)
            break;
        // Black answers somewhere inside its own side.
        TBoard& board = *Form->Session.Board;
        for (int p = 0; p < board.PointCount; ++p)
            if (board.Refusal(p, true) == TRefusal::None &&
                board.Position().ToMove == TStone::Black) {
                ClickPoint(p);
                break;
            }
    }
    EXPECT_EQ(Computer().Plays(), TComputerPlays::Nobody);
    ASSERT_EQ(Desktop.Messages.size(), 1);
    EXPECT_TRUE(Desktop.Messages[0].contains("resigns"));
    EXPECT_EQ(Computer().ResultLabel->text(), "B+R");
    EXPECT_GT(Form->Session.Board->Current, 1); // the game stays on the board
}

TEST_F(OpponentTest, TheHintThatTheComputerIsToMoveFitsItsLineAtEverySize) {
    Plays(TComputerPlays::White);
    Computer().TimeChoice->setCurrentIndex(3);
    ClickPoint(40);
    ClickPoint(41);
    const QLabel& line = *Computer().ProgressLabel;
    ASSERT_EQ(line.text(), "The computer is to move: wait, or press Move now.");
    for (const QSize outer : {QSize(0, 0), QSize(640, 480), QSize(1100, 800), QSize(1920, 1200)}) {
        if (!outer.isEmpty())
            ResizeOuter(outer.width(), outer.height());
        SCOPED_TRACE(outer.width());
        // Every line the label shows lies inside it, and inside the window.
        const QRect shown = line.fontMetrics().boundingRect(line.contentsRect(),
                                                            static_cast<int>(line.alignment()) |
                                                                (line.wordWrap() ? Qt::TextWordWrap : 0),
                                                            line.text());
        EXPECT_LE(shown.width(), line.contentsRect().width());
        EXPECT_LE(shown.height(), line.contentsRect().height());
        EXPECT_LE(line.geometry().right(), Form->width());
        // The two lines push the controls below down; they stay inside the window.
        EXPECT_LE(Computer().OwnershipCheck->geometry().bottom(), Form->height());
    }
    Computer().Stop();
}

TEST_F(OpponentTest, UndoAndRedoTakeThePlayersMoveWithTheComputersAnswer) {
    Computer().Game.PlayoutBudget = 300;
    Plays(TComputerPlays::White);
    ClickPoint(40);
    ASSERT_TRUE(WaitForComputer());
    ClickPoint(200);
    ASSERT_TRUE(WaitForComputer());
    TBoard& board = *Form->Session.Board;
    ASSERT_EQ(board.Current, 4);
    struct Step {
        QPushButton* Button;
        std::int32_t Current;
    };
    const Step steps[] = {{Form->UndoButton, 2}, {Form->UndoButton, 0}, {Form->RedoButton, 2},
                          {Form->RedoButton, 4}, {Form->UndoButton, 2}};
    for (const Step& s : steps) {
        s.Button->click();
        EXPECT_EQ(board.Current, s.Current);
        EXPECT_EQ(board.Position().ToMove, TStone::Black); // the player's turn again
        EXPECT_FALSE(Computer().Thinking());
        EXPECT_EQ(board.RedoLimit, 4);
    }
    // The computer to move after a change of choice: Undo and Redo stay one step.
    Plays(TComputerPlays::Nobody);
    Form->UndoButton->click();
    EXPECT_EQ(board.Current, 1);
    Form->RedoButton->click();
    EXPECT_EQ(board.Current, 2);
    // White's turn once the player hands it over, and it thinks.
    Form->UndoButton->click();
    Plays(TComputerPlays::White);
    EXPECT_TRUE(Computer().Thinking());
    ASSERT_TRUE(WaitForComputer());
    EXPECT_EQ(board.Current, 2);
}

TEST_F(OpponentTest, CountIsOfferedOnceTheMarksAreInAndTheBoxesAgreeWithTheResult) {
    TypeOver(Form->WidthEdit, "9");
    Set({"...XO....", ".X.XO....", "XO.XO....", ".X.XO....", "...XO....", "...XO....",
         "...XO....", "...XO....", "...XO...."});
    Computer().Game.PlayoutBudget = 4000;
    Computer().PassButton->click();
    Computer().PassButton->click();
    ASSERT_TRUE(Computer().Counting());
    EXPECT_FALSE(Computer().CountButton->isVisibleTo(Form.get())); // the estimate runs
    ASSERT_TRUE(WaitForComputer());
    EXPECT_TRUE(Computer().CountButton->isVisibleTo(Form.get()));
    struct Boxes {
        QString BlackTerritory, WhiteTerritory, BlackCaptives, WhiteCaptives, Difference, Result;
    };
    const auto boxes = [this] {
        return Boxes{Form->BlackTerritoryLabel->text(), Form->WhiteTerritoryLabel->text(),
                     Form->BlackCaptiveLabel->text(),   Form->WhiteCaptiveLabel->text(),
                     Form->DifferenceLabel->text(),     Computer().ResultLabel->text()};
    };
    const auto expect = [](const Boxes& Shown, const Boxes& Wanted) {
        EXPECT_EQ(Shown.BlackTerritory, Wanted.BlackTerritory);
        EXPECT_EQ(Shown.WhiteTerritory, Wanted.WhiteTerritory);
        EXPECT_EQ(Shown.BlackCaptives, Wanted.BlackCaptives);
        EXPECT_EQ(Shown.WhiteCaptives, Wanted.WhiteCaptives);
        EXPECT_EQ(Shown.Difference, Wanted.Difference);
        EXPECT_EQ(Shown.Result, Wanted.Result);
    };
    // The white stone in atari is marked: Black 24 points and 1 prisoner, White 36; komi 6.5.
    const Boxes counted{"24", "36", "1", "0", "11", "W+17.5"};
    expect(boxes(), counted);
    // The black wall dead too: the left side touches the three black stones left and White's
    // wall, and is no one's; White takes 9 prisoners.
    ClickPoint(At(4, 1));
    expect(boxes(), {"0", "36", "1", "9", "44", "W+50.5"});
    ClickPoint(At(4, 1));
    expect(boxes(), counted);
    Computer().CountButton->click();
    ASSERT_FALSE(Computer().Counting());
    expect(boxes(), counted);
    EXPECT_EQ(Computer().ProgressLabel->text(), "White by 11 on the board, komi 6.5 for White");
}

TEST_F(OpponentTest, ThinkingOnThePlayersTimeIsOffAtFirst) {
    EXPECT_FALSE(Form->Menu->PonderAction->isChecked());
    EXPECT_TRUE(Form->Menu->PonderAction->isCheckable());
    Computer().Game.PlayoutBudget = 300;
    Plays(TComputerPlays::White);
    ClickPoint(At(5, 5));
    ASSERT_TRUE(WaitForComputer());
    EXPECT_EQ(Form->Session.Board->Current, 2);
    EXPECT_FALSE(Computer().Thinking());
}

// A click while the computer ponders is played at once, and the computer's answer goes on from
// the ponder; closing the window ends the ponder.
TEST_F(OpponentTest, AClickWhileTheComputerPondersIsPlayedAtOnce) {
    StartPondering();
    ASSERT_EQ(Computer().Game.Purpose(), TPurpose::Ponder);
    // The ponder's favourite reply, once it has one.
    const auto end = TClock::now() + std::chrono::seconds(60);
    std::int32_t reply = NoPoint;
    while ((reply < 0 || !Computer().ProgressLabel->text().contains("on your time")) &&
           TClock::now() < end) {
        QTest::qWait(5);
        const TSearchProgress progress = Computer().Game.Progress();
        if (progress.Playouts > 1000 && !progress.Candidates.empty())
            reply = progress.Candidates.front().Move;
    }
    ASSERT_GE(reply, 0);
    EXPECT_TRUE(Computer().ProgressLabel->text().contains("on your time"));
    ClickPoint(reply);
    EXPECT_EQ(Form->Session.Board->Current, 3);
    EXPECT_EQ(Form->Session.Board->Position().Colours[static_cast<std::size_t>(reply)],
              TStone::Black);
    EXPECT_EQ(Computer().Game.Purpose(), TPurpose::Move);
    ASSERT_TRUE(WaitForMove());
    EXPECT_EQ(Form->Session.Board->Current, 4);
    EXPECT_GT(Computer().Game.Reused(), 0);
    EXPECT_EQ(Computer().Game.Purpose(), TPurpose::Ponder);
    const auto exit = TClock::now();
    Form->ExitButton->click();
    EXPECT_LT(Since(exit), 1.0);
    EXPECT_FALSE(Computer().Thinking());
}

// The analysis searches the player's position for the player: no ponder beside it, nor beside
// a review, and the ponder comes back when they end.
TEST_F(OpponentTest, NoPonderingWhileAnalysing) {
    StartPondering();
    ASSERT_EQ(Computer().Game.Purpose(), TPurpose::Ponder);
    Form->Analysis->AnalyseAction->trigger();
    ASSERT_TRUE(Form->Analysis->Analysing());
    EXPECT_FALSE(Computer().Thinking());
    ClickPoint(At(3, 3));
    ASSERT_TRUE(WaitForMove());
    EXPECT_EQ(Form->Session.Board->Current, 4);
    EXPECT_FALSE(Computer().Thinking());
    Form->Analysis->AnalyseAction->trigger();
    EXPECT_EQ(Computer().Game.Purpose(), TPurpose::Ponder);
    // Nor beside a review of the game, until it has ended.
    Desktop.ChoiceAnswers.push_back(0);
    Form->Analysis->ReviewAction->trigger();
    ASSERT_TRUE(Form->Analysis->Reviewing());
    EXPECT_FALSE(Computer().Thinking());
    const auto end = TClock::now() + std::chrono::seconds(60);
    while (Form->Analysis->Reviewing() && TClock::now() < end) {
        QTest::qWait(5);
        EXPECT_FALSE(Computer().Thinking());
    }
    // The view's next look finds the review done.
    while (Computer().Game.Purpose() != TPurpose::Ponder && TClock::now() < end)
        QTest::qWait(5);
    EXPECT_EQ(Computer().Game.Purpose(), TPurpose::Ponder);
    // Off in the menu, the ponder ends at once.
    Form->Menu->PonderAction->trigger();
    EXPECT_FALSE(Computer().Thinking());
}
