#pragma once
// TAnalysisView: the computer's eyes on the game in the window. View > Analyse (Space on the
// board) searches the current position until stopped and shows its best candidates as marks,
// the line of the one under the mouse as numbered stones; Game > Hint shows the computer's
// choice for the player in a game against it; the graph below the controls shows Black's win
// rate at each position, fills in as positions are analysed or the game reviewed, and goes to
// a position when clicked. The searches run on threads of their own; the window polls them and
// never waits, and nothing here ever plays a move.

#include "player/UThinker.h"
#include "window/UCandidates.h"
#include "window/UWinGraph.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class TFormLink;

class TAnalysisView : public QObject {
public:
    // Creates the graph and the review's progress line on Parent (the form's column); the
    // menu items go into View and Game.
    TAnalysisView(TFormLink& Form, QWidget* Parent, QMenu* View, QMenu* Game);
    ~TAnalysisView() override;

    QAction* AnalyseAction;
    QAction* HintAction;
    QAction* GraphAction;
    TWinGraph* Graph;

    // How many candidates the board shows at most.
    int ShownCandidates = 10;
    // Refreshes of the marks and the graph a second while a search runs.
    int RefreshMilliseconds = 200;
    // Looks at the searches so far (for the benchmarks' refresh rate).
    std::int64_t Polls = 0;
    // For tests: the hint's search by playouts, one thread, in place of the thinking time.
    std::int64_t HintPlayouts = 0;
    // For tests: analysis on this many threads; 0: every core but one.
    std::int32_t Threads = 0;

    bool Analysing() const;
    // Whether a search of the analysis or of a hint is running or has an answer not taken.
    bool Searching() const { return Analyser.Busy() || HintSearch.Busy(); }
    // Starts or stops the analysis; the menu item follows.
    void SetAnalysing(bool On);
    // The game changed (a move, Undo, a new board, a load): the analysis goes on from the new
    // position, a hint shown is gone, the graph follows.
    void GameChanged();
    // Ends every search at once (Exit, closing the window, leaving).
    void Stop();
    // One look at the searches: the marks, the hint and the graph. The timer does it while a
    // search runs; tests call it too.
    void Poll();

    // The marks shown now, best first.
    const std::vector<TCandidateMark>& Candidates() const { return Shown; }
    // The candidate under the mouse, whose line is shown; -1 for none.
    int Hovered() const { return HoveredCandidate; }
    // The mouse over the board's picture at a pixel; X < 0 when it left.
    void Hover(int X, int Y);
    // The marks, the hovered line and the hint's move, over the board's picture.
    void PaintMarks(QPainter& Painter) const;

    // Game > Hint: the computer's choice for the player, in a game against the computer.
    void HintClick();
    bool HintOffered() const;
    // The point the hint shows; -1 while none is shown (or it is still being searched).
    std::int32_t HintPoint() const { return Suggested; }
    int HintsUsed() const { return Hints; }

    // The graph's figures of the current board, by history position.
    const std::vector<TGraphFigure>& Figures() const { return BoardFigures; }
    // Goes to a position of the current board's history, as Home and End do.
    void GoTo(int Position);
    // Lays out the graph in the column, below the computer's controls; hidden when there is
    // no room or it is not wanted.
    void Place(const QRect& Area);

private:
    TFormLink& Form;
    TThinker Analyser;
    TThinker HintSearch;
    QTimer PollTimer;
    QTimer RestartTimer;
    std::uint64_t Changes = 0;       // game changes seen
    std::uint64_t HintAsked = 0;     // the change the hint's search answers
    const TBoard* FiguresBoard = nullptr;
    std::vector<TGraphFigure> BoardFigures;
    std::vector<std::uint64_t> FigureKeys; // the position each figure is of
    std::vector<TCandidateMark> Shown;
    int AnalysedPosition = -1; // the history position the marks are of
    int HoveredCandidate = -1;
    std::int32_t Suggested = -1;
    int Hints = 0;
    QRect GraphArea;

    void StartAnalysis();
    void ShowCandidates(std::vector<TCandidateMark> Marks);
    void RecordFigure(int Position, double WinRateToMove, TStone ToMove);
    void FollowBoard();
    void UpdateGraph();
    void Repaint(const QRect& Picture) const;
    QRect MarksBox() const;
    void UpdateTimer();
};
