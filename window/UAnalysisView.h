#pragma once
// TAnalysisView: the computer's eyes on the game in the window. View > Analyse (Space on the
// board) searches the current position until stopped and shows its best candidates as marks,
// the line of the one under the mouse as numbered stones; Game > Hint shows the computer's
// choice for the player in a game against it; Game > Review game searches every position in
// the background; the graph below the controls shows Black's win rate at each position, fills
// in as positions are analysed or reviewed, and goes to a position when clicked; Game >
// Mistakes lists the moves that lost most. The searches run on threads of their own; the
// window polls them and never waits, and nothing here ever plays a move.

#include "game/UAnalyser.h"
#include "game/UReview.h"
#include "player/UThinker.h"
#include "window/UCandidates.h"
#include "window/UWinGraph.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class TFormLink;

// Playouts a position for a review, in the order of the choice.
constexpr std::array<std::int64_t, 3> ReviewBudgets = {500, 2000, 10000};

class TAnalysisView : public QObject {
public:
    // Creates the graph and the review's progress line on Parent (the form's column); the
    // menu items go into View and Game.
    TAnalysisView(TFormLink& Form, QWidget* Parent, QMenu* View, QMenu* Game);
    ~TAnalysisView() override;

    QAction* AnalyseAction;
    QAction* GraphAction;
    QAction* HintAction;
    QAction* ReviewAction;
    QMenu* MistakesMenu;
    TWinGraph* Graph;
    QProgressBar* ReviewProgress;
    QLabel* ReviewLabel;
    QPushButton* CancelButton;

    // How many candidates the board shows at most.
    int ShownCandidates = 10;
    // Refreshes of the marks and the graph while a search runs.
    int RefreshMilliseconds = 200;
    // Looks at the searches so far (for the benchmarks' refresh rate).
    std::int64_t Polls = 0;
    // For tests: the hint's search by playouts, one thread, in place of the thinking time.
    std::int64_t HintPlayouts = 0;
    // For tests: analysis and review on this many threads; 0: every core but one.
    std::int32_t Threads = 0;

    bool Analysing() const;
    // Whether a search of the analysis, a hint or the review is running or has an answer not
    // taken.
    bool Searching() const;
    // Starts or stops the analysis; the menu item follows.
    void SetAnalysing(bool On);
    // The game changed (a move, Undo, a new board, a load): the analysis goes on from the new
    // position, a hint shown is gone, the graph follows.
    void GameChanged();
    // Ends every search at once (Exit, closing the window, leaving).
    void Stop();
    // One look at the searches: the marks, the hint, the review and the graph. The timer does
    // it while a search runs; tests call it too.
    void Poll();

    // The marks shown now, best first.
    const std::vector<TCandidateMark>& Candidates() const { return Shown; }
    // The candidate under the mouse, whose line is shown; -1 for none.
    int Hovered() const { return HoveredCandidate; }
    // The mouse over the board's picture at a pixel; X < 0 when it left.
    void Hover(int X, int Y);
    // The marks, the hovered line and a suggested move, over the board's picture.
    void PaintMarks(QPainter& Painter) const;

    // Game > Hint: the computer's choice for the player, in a game against the computer.
    void HintClick();
    bool HintOffered() const;
    // The move shown as a suggestion (a hint, or the better move of a mistake gone to); -1
    // while none is shown.
    std::int32_t Suggestion() const { return Suggested; }
    // Hints shown in this game; kept in its record.
    int HintsUsed() const;

    // Game > Review game: asks the budget, then reviews the whole game in the background.
    void ReviewClick();
    void CancelReview();
    bool Reviewing() const;

    // What is known of each position of the current board, by history position: the game's
    // own figures, kept in its record.
    const std::vector<TPositionReview>& Reviewed() const;
    // The same as the graph shows it.
    std::vector<TGraphFigure> Figures() const;
    // The moves that lost most, largest drop first, as Game > Mistakes lists them.
    const std::vector<TMistake>& Mistakes() const { return Lost; }
    // Goes to a position of the current board's history, as Home and End do.
    void GoTo(int Position);
    // Goes to the position before a mistake and shows the better move there.
    void GoToMistake(std::size_t Index);
    // Lays out the graph, and the review's progress above it, in the column below the
    // computer's controls; hidden when there is no room or it is not wanted.
    void Place(const QRect& Area);

private:
    TFormLink& Form;
    TAnalyser Analyser;
    std::uint64_t AnalysisId = 0;
    TThinker HintSearch;
    TReview Review;
    QTimer PollTimer;
    QTimer RestartTimer;
    std::uint64_t Changes = 0;   // game changes seen
    std::uint64_t HintAsked = 0; // the change the hint's search answers
    const TBoard* FiguresBoard = nullptr;
    std::vector<std::uint64_t> KnownKeys; // the position each of the game's figures is of
    const TBoard* ReviewBoard = nullptr;
    std::vector<std::uint64_t> ReviewKeys; // the positions the review was given
    std::vector<TMistake> Lost;
    std::vector<TCandidateMark> Shown;
    int AnalysedPosition = -1; // the history position the marks are of
    int HoveredCandidate = -1;
    std::int32_t Suggested = -1;
    QRect GraphArea;

    void StartAnalysis();
    void PollAnalysis();
    void PollHint();
    void PollReview();
    void ShowCandidates(std::vector<TCandidateMark> Marks);
    void Record(int Position, const TPositionReview& Figure);
    void FollowBoard();
    void UpdateGraph();
    void UpdateMistakes();
    void Suggest(std::int32_t P);
    void Repaint(const QRect& Picture) const;
    QRect MarksBox() const;
    void UpdateTimer();
    bool AnyKnown() const;
    std::vector<TPositionReview>& Known();
};
