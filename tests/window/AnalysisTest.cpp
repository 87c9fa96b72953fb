// The computer's eyes on the game: analysis of the current position with its candidates on
// the board, the hint in a game against the computer, and the graph that walks the game.
// Every search runs on its own thread; these tests also run under ThreadSanitizer.

#include "WindowFixture.h"

#include "flat/URect.h"
#include "window/UAnalysisView.h"
#include "window/UControls.h"
#include "window/UBoardInput.h"
#include "window/UMenu.h"
#include "window/UOpponent.h"
#include "window/UQtCanvas.h"
#include "shapes/UKinds.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>

namespace {
using TClock = std::chrono::steady_clock;

class AnalysisTest : public WindowTest {
protected:
    static constexpr int RefreshWait = 300; // a refresh of the marks and the graph, and more
    void SetUp() override {
        WindowTest::SetUp();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Analysis().Threads = 1;
        Analysis().HintPlayouts = 300;
        TypeOver(Form->WidthEdit, QStringLiteral("9"));
    }
    TAnalysisView& Analysis() { return *Form->Analysis; }
    TBoard& Board() { return *Form->Session.Board; }
    // Lets the window's timers run until Done holds; false after Seconds.
    template <class TDone> bool WaitFor(TDone Done, double Seconds = 30) {
        const auto end = TClock::now() + std::chrono::duration<double>(Seconds);
        while (!Done() && TClock::now() < end)
            QTest::qWait(10);
        return Done();
    }
    bool CandidatesOfCurrentPosition() {
        if (Analysis().Candidates().empty())
            return false;
        for (const TCandidateMark& c : Analysis().Candidates())
            if (c.Point < 0 || Board().Position().Colours[static_cast<std::size_t>(c.Point)] !=
                                   TStone::Empty)
                return false;
        return true;
    }
    QImage Shown() { return Form->boardImage->grab().toImage(); }
    int At(int Column, int Row) const {
        return static_cast<TRect&>(*Form->Session.Board).PointIndex(Column, Row);
    }
};

// A short game on the 9 x 9 board.
class ReviewTest : public AnalysisTest {
protected:
    void PlayAShortGame() {
        for (const auto& [column, row] : std::vector<std::pair<int, int>>{
                 {3, 3}, {7, 7}, {7, 3}, {3, 7}, {5, 5}, {5, 3}, {4, 3}, {5, 4}, {6, 4}, {9, 9}})
            ClickPoint(At(column, row));
        ASSERT_EQ(Board().Current, 10);
    }
    // Reviews at the budget of that item of the choice.
    void StartReview(int Budget) {
        Desktop.ChoiceAnswers.push_back(Budget);
        Analysis().ReviewAction->trigger();
    }
};
} // namespace

TEST_F(AnalysisTest, AnalyseShowsCandidatesOverThePictureAndNeverPlays) {
    ClickPoint(40);
    const QImage picture = Form->boardImage->Picture().copy();
    Analysis().AnalyseAction->trigger();
    ASSERT_TRUE(Analysis().Analysing());
    ASSERT_TRUE(WaitFor([&] { return CandidatesOfCurrentPosition(); }));
    EXPECT_TRUE(Analysis().Searching());
    EXPECT_LE(Analysis().Candidates().size(), static_cast<std::size_t>(Analysis().ShownCandidates));
    QTest::qWait(300);
    EXPECT_EQ(Board().Current, 1); // it only looks
    EXPECT_EQ(Board().RedoLimit, 1);
    // Draw's picture is what it was; the mark is on the screen only.
    EXPECT_EQ(Form->boardImage->Picture(), picture);
    const TBoardPoint& best =
        Board().Points[static_cast<std::size_t>(Analysis().Candidates()[0].Point)];
    const QImage screen = Shown();
    const QPoint at(best.ScreenX, best.ScreenY);
    EXPECT_NE(screen.pixel(at), picture.pixel(at));
    EXPECT_TRUE(Analysis().Graph->isVisible());

    Analysis().AnalyseAction->trigger();
    EXPECT_FALSE(Analysis().Analysing());
    EXPECT_FALSE(Analysis().Searching());
    EXPECT_TRUE(Analysis().Candidates().empty());
}

TEST_F(AnalysisTest, SpaceOnTheBoardStartsAndStopsIt) {
    Form->boardImage->setFocus();
    QTest::keyClick(Form->boardImage, Qt::Key_Space);
    EXPECT_TRUE(Analysis().Analysing());
    QTest::keyClick(Form->boardImage, Qt::Key_Space);
    EXPECT_FALSE(Analysis().Analysing());
    EXPECT_FALSE(Analysis().Searching());
    // On a button Space is the button's.
    Form->UndoButton->setFocus();
    QTest::keyClick(Form->UndoButton, Qt::Key_Space);
    EXPECT_FALSE(Analysis().Analysing());
}

TEST_F(AnalysisTest, EveryChangeOfTheGameRestartsOnTheNewPosition) {
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("game.sgf"));
    ClickPoint(10);
    ClickPoint(20);
    Form->SaveFile(record);
    Analysis().SetAnalysing(true);
    struct TCase {
        const char* Change;
        std::function<void()> Make;
    };
    const std::vector<TCase> cases = {
        {"a move", [&] { ClickPoint(30); }},
        {"undo", [&] { Form->UndoButton->click(); }},
        {"redo", [&] { Form->RedoButton->click(); }},
        {"first position", [&] { Form->FirstPositionClick(); }},
        {"another shape", [&] { ChooseKind(KindTorus); }},
        {"another size", [&] { TypeOver(Form->WidthEdit, QStringLiteral("7")); }},
        {"a load", [&] { Form->LoadFile(record); }},
        {"a new game", [&] { Form->Menu->NewGameAction->trigger(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Change);
        ASSERT_TRUE(WaitFor([&] { return CandidatesOfCurrentPosition(); }));
        const TBoard* before = Form->Session.Board.get();
        const std::int32_t current = before->Current;
        const std::uint64_t hash = before->Position().Hash;
        c.Make();
        ASSERT_TRUE(Form->Session.Board->Current != current ||
                    Form->Session.Board.get() != before ||
                    Form->Session.Board->Position().Hash != hash);
        // The old position's marks are gone at once; the new one's come.
        EXPECT_TRUE(Analysis().Candidates().empty());
        ASSERT_TRUE(WaitFor([&] { return CandidatesOfCurrentPosition(); }));
        EXPECT_TRUE(Analysis().Searching());
    }
    Form->close();
    EXPECT_FALSE(Analysis().Searching()); // closing leaves no search running
}

TEST_F(AnalysisTest, HoveringACandidateShowsItsLineAndFigures) {
    ClickPoint(40);
    Analysis().SetAnalysing(true);
    ASSERT_TRUE(WaitFor([&] { return CandidatesOfCurrentPosition(); }));
    Analysis().SetAnalysing(false); // the marks stand still for the look
    Analysis().SetAnalysing(true);
    ASSERT_TRUE(WaitFor([&] { return CandidatesOfCurrentPosition(); }));
    const TCandidateMark best = Analysis().Candidates()[0];
    const TBoardPoint& p = Board().Points[static_cast<std::size_t>(best.Point)];
    QTest::mouseMove(Form->boardImage, QPoint(p.ScreenX, p.ScreenY));
    ASSERT_TRUE(WaitFor([&] { return Analysis().Hovered() >= 0; }, 2));
    EXPECT_TRUE(Form->Input->Overlay.Hint.contains(QStringLiteral("for White")));
    EXPECT_TRUE(Form->Input->Overlay.Hint.contains(QStringLiteral("visits")));
    QTest::mouseMove(Form->boardImage, QPoint(2, 2));
    EXPECT_EQ(Analysis().Hovered(), -1);
}

TEST_F(AnalysisTest, HintShowsTheComputersChoiceAndCountsOnlyAgainstTheComputer) {
    EXPECT_FALSE(Analysis().HintOffered()); // nobody to play against
    Analysis().HintClick();
    EXPECT_FALSE(Analysis().Searching());
    Form->Opponent->Game.PlayoutBudget = 200;
    Form->Opponent->OpponentChoice->setCurrentIndex(static_cast<int>(TComputerPlays::White));
    ASSERT_TRUE(Analysis().HintOffered());
    Analysis().HintAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return Analysis().Suggestion() >= 0; }));
    const std::int32_t hint = Analysis().Suggestion();
    EXPECT_EQ(Board().Position().Colours[static_cast<std::size_t>(hint)], TStone::Empty);
    EXPECT_EQ(Analysis().HintsUsed(), 1);
    EXPECT_EQ(Board().Current, 0); // shown, not played
    const QPoint at(Board().Points[static_cast<std::size_t>(hint)].ScreenX,
                    Board().Points[static_cast<std::size_t>(hint)].ScreenY);
    EXPECT_NE(Shown().pixel(at), Form->boardImage->Picture().pixel(at));
    Analysis().HintAction->trigger(); // the same hint again is no new one
    EXPECT_EQ(Analysis().HintsUsed(), 1);
    // The player's move takes it away; the computer answers.
    ClickPoint(hint);
    EXPECT_EQ(Analysis().Suggestion(), -1);
    ASSERT_TRUE(WaitFor([&] { return !Form->Opponent->Thinking(); }));
    EXPECT_EQ(Board().Current, 2);
}

TEST_F(AnalysisTest, TheGraphFillsInAndAClickOrADragGoesThere) {
    for (const int p : {10, 20, 30, 40, 50, 60})
        ClickPoint(p);
    Analysis().SetAnalysing(true);
    TWinGraph& graph = *Analysis().Graph;
    ASSERT_TRUE(graph.isVisible());
    ASSERT_TRUE(WaitFor([&] { return Analysis().Figures().size() > 6 &&
                                     Analysis().Figures()[6].Known(); }));
    EXPECT_EQ(graph.Current(), 6);
    EXPECT_EQ(graph.Figures().size(), 7u);
    const int y = graph.height() / 2;
    QTest::mouseClick(&graph, Qt::LeftButton, {}, QPoint(static_cast<int>(graph.ColumnOf(2)), y));
    EXPECT_EQ(Board().Current, 2);
    EXPECT_EQ(Board().RedoLimit, 6);
    EXPECT_EQ(graph.Current(), 2);
    // Analysis follows to the position the graph went to, and fills it in.
    ASSERT_TRUE(WaitFor([&] { return Analysis().Figures()[2].Known(); }));
    EXPECT_TRUE(Analysis().Figures()[6].Known());
    // A drag walks the positions under it.
    QTest::mousePress(&graph, Qt::LeftButton, {}, QPoint(static_cast<int>(graph.ColumnOf(3)), y));
    QTest::mouseMove(&graph, QPoint(static_cast<int>(graph.ColumnOf(5)), y));
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, QPoint(static_cast<int>(graph.ColumnOf(5)), y));
    EXPECT_EQ(Board().Current, 5);
    // A new move there ends the line and its figures: the graph shows the new position's own.
    ClickPoint(70);
    EXPECT_EQ(Board().RedoLimit, 6);
    EXPECT_EQ(graph.Figures().size(), 7u);
    EXPECT_FALSE(graph.Figures()[6].Known());
    EXPECT_TRUE(graph.Figures()[2].Known());
    ASSERT_TRUE(WaitFor([&] { return graph.Figures()[6].Known(); }));
}

// The marks are painted at each point as last drawn: every shape, the far side of the solids
// as well, and after a turn where the point has gone.
TEST(CandidateMarks, PaintAtThePointOnEveryShapeAndFollowTheTurn) {
    for (int kind = 0; kind < KindCount; ++kind) {
        SCOPED_TRACE(GeometryOf(static_cast<TKind>(kind)).Name);
        TBoardSize size{9, 9, 4, 2};
        std::unique_ptr<TBoard> board = NewBoardOfKind(static_cast<TKind>(kind), size);
        ASSERT_TRUE(board);
        board->NewGame(TStone::Black);
        TQtImage image(500, 400);
        for (int turn = 0; turn < 2; ++turn) {
            board->Draw(image, false, false, false);
            const QImage picture = image.Picture().copy();
            // The last point: on the solids one of the far side's.
            const std::int32_t far = board->PointCount - 1;
            QImage marked = picture.copy();
            {
                QPainter painter(&marked);
                PaintCandidates(painter, *board, {{far, 0.6, 0.5, 100, {far}}});
            }
            const TBoardPoint& p = board->Points[static_cast<std::size_t>(far)];
            EXPECT_NE(marked.pixel(p.ScreenX, p.ScreenY), picture.pixel(p.ScreenX, p.ScreenY));
            EXPECT_EQ(CandidateAt(*board, {{far, 0.6, 0.5, 100, {far}}}, p.ScreenX, p.ScreenY), 0);
            board->Scroll(7, 3);
        }
    }
}

TEST_F(ReviewTest, ReviewFillsTheGraphWhileTheWindowGoesOnAndListsTheMistakes) {
    PlayAShortGame();
    const int last = Board().Current;
    StartReview(0);
    ASSERT_EQ(Desktop.ChoicesAsked, QStringList{QStringLiteral("Review the game")});
    ASSERT_TRUE(Analysis().Reviewing());
    EXPECT_TRUE(Analysis().ReviewProgress->isVisible());
    EXPECT_TRUE(Analysis().CancelButton->isVisible());
    // The window is the player's meanwhile: Undo walks back as ever.
    Form->UndoButton->click();
    EXPECT_EQ(Board().Current, last - 1);
    ASSERT_TRUE(WaitFor([&] { return !Analysis().Reviewing(); }, 60));
    QTest::qWait(RefreshWait);
    EXPECT_FALSE(Analysis().ReviewProgress->isVisible());
    EXPECT_FALSE(Analysis().Searching());
    ASSERT_EQ(Analysis().Figures().size(), static_cast<std::size_t>(last + 1));
    for (int k = 0; k <= last; ++k)
        EXPECT_TRUE(Analysis().Figures()[static_cast<std::size_t>(k)].Known()) << k;
    EXPECT_TRUE(Analysis().Graph->isVisible());
    EXPECT_EQ(Board().Current, last - 1); // the review went nowhere
    // The moves that lost most, as the review's figures give them, largest drop first.
    std::vector<TPositionReview> reviewed = Analysis().Reviewed();
    reviewed.resize(static_cast<std::size_t>(Board().RedoLimit) + 1);
    const std::vector<TMistake> expected = Mistakes(Board(), reviewed);
    const std::vector<TMistake>& lost = Analysis().Mistakes();
    ASSERT_FALSE(lost.empty());
    ASSERT_EQ(lost.size(), expected.size());
    for (std::size_t k = 0; k < lost.size(); ++k)
        EXPECT_TRUE(lost[k].Step == expected[k].Step && lost[k].Better == expected[k].Better);
    ASSERT_EQ(Analysis().MistakesMenu->actions().size(), static_cast<qsizetype>(lost.size()));
    EXPECT_TRUE(Analysis().MistakesMenu->actions()[0]->text().startsWith(
        QStringLiteral("Move %1, ").arg(lost[0].Step)));
    // A mistake goes to the position before its move, the better move shown there.
    const TMistake worst = lost[0];
    Analysis().MistakesMenu->actions()[0]->trigger();
    EXPECT_EQ(Board().Current, worst.Step - 1);
    EXPECT_EQ(Analysis().Suggestion(), worst.Better >= 0 ? worst.Better : -1);
    EXPECT_EQ(Analysis().Graph->Current(), worst.Step - 1);
}

TEST_F(ReviewTest, CancelEndsTheSearchAtOnceAndKeepsThePositionsDone) {
    PlayAShortGame();
    StartReview(2); // the longest: it is cancelled long before its end
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(Analysis().Reviewed().begin(), Analysis().Reviewed().end(),
                           [](const TPositionReview& F) { return F.Known; });
    }));
    Analysis().CancelButton->click();
    EXPECT_FALSE(Analysis().Reviewing());
    EXPECT_FALSE(Analysis().Searching());
    EXPECT_FALSE(Analysis().ReviewProgress->isVisible());
    const std::vector<TGraphFigure> figures = Analysis().Figures();
    const auto known = std::count_if(figures.begin(), figures.end(),
                                     [](const TGraphFigure& F) { return F.Known(); });
    EXPECT_GE(known, 1);
    EXPECT_LT(known, static_cast<long>(figures.size()));
}

TEST_F(ReviewTest, ACancelledChoiceOrANewBoardLeavesNoReviewRunning) {
    PlayAShortGame();
    Desktop.ChoiceAnswers.push_back(std::nullopt);
    Analysis().ReviewAction->trigger();
    EXPECT_FALSE(Analysis().Reviewing());
    StartReview(2);
    ASSERT_TRUE(Analysis().Reviewing());
    ChooseKind(KindFaceCube);
    EXPECT_FALSE(Analysis().Reviewing());
    EXPECT_TRUE(Analysis().Figures().size() == 1 && !Analysis().Figures()[0].Known());
    StartReview(2); // a board with no move has nothing to review
    EXPECT_FALSE(Analysis().Reviewing());
    Form->UndoButton->click(); // back to the 9 x 9 game: its figures went with the board
    EXPECT_FALSE(Analysis().Reviewing());
}

TEST_F(ReviewTest, TheRecordKeepsTheFiguresAndTheHintsSoReopeningShowsTheGraph) {
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("reviewed.sgf"));
    PlayAShortGame();
    Form->Opponent->Game.PlayoutBudget = 100;
    Form->Opponent->OpponentChoice->setCurrentIndex(static_cast<int>(TComputerPlays::White));
    Analysis().HintClick();
    ASSERT_TRUE(WaitFor([&] { return Analysis().Suggestion() >= 0; }));
    Form->Opponent->OpponentChoice->setCurrentIndex(static_cast<int>(TComputerPlays::Nobody));
    StartReview(0);
    ASSERT_TRUE(WaitFor([&] { return !Analysis().Reviewing(); }, 60));
    QTest::qWait(RefreshWait);
    const std::vector<TGraphFigure> reviewed = Analysis().Figures();
    Form->SaveFile(record);
    TypeOver(Form->WidthEdit, QStringLiteral("7")); // another board: nothing known
    EXPECT_FALSE(Analysis().Graph->isVisible());
    Form->LoadFile(record);
    EXPECT_TRUE(Desktop.Messages.isEmpty()) << Desktop.Messages.join(' ').toStdString();
    EXPECT_EQ(Analysis().HintsUsed(), 1);
    EXPECT_TRUE(Analysis().Graph->isVisible()); // at once, with nothing searched
    EXPECT_FALSE(Analysis().Searching());
    const std::vector<TGraphFigure> reopened = Analysis().Figures();
    ASSERT_EQ(reopened.size(), reviewed.size());
    for (std::size_t k = 0; k < reopened.size(); ++k) {
        ASSERT_TRUE(reopened[k].Known()) << k;
        EXPECT_NEAR(reopened[k].BlackWinRate, reviewed[k].BlackWinRate, 0.001) << k;
    }
    EXPECT_FALSE(Analysis().Mistakes().empty());
}
