#include "window/UAnalysisView.h"

#include "window/UBoardInput.h"
#include "window/UControls.h"
#include "window/UFormLink.h"
#include "window/UMenu.h"
#include "window/UOpponent.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <thread>

namespace {
// Every core but one, so that the window and the rest of the desktop stay quick.
std::int32_t AnalysisThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<std::int32_t>(std::max(cores, 2u) - 1);
}

// Analysis runs until stopped; a day stands for that.
constexpr double AnalysisSeconds = 24 * 3600;
// Nodes of the analysis tree: enough for minutes of search, a fifth of the computer's memory.
constexpr std::int64_t AnalysisNodes = 4'000'000;
// Playouts before a position's win rate goes into the graph.
constexpr std::int64_t FigurePlayouts = 100;

bool BoardReady(const TBoard* Board) {
    return Board && Board->History[static_cast<std::size_t>(Board->Current)];
}

// A position's stones and side to move.
std::uint64_t PositionKey(const TPosition& Position) {
    return Position.Hash ^ (static_cast<std::uint64_t>(Position.ToMove) * 0x9E3779B97F4A7C15ull);
}

bool SameMarks(const std::vector<TCandidateMark>& A, const std::vector<TCandidateMark>& B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const TCandidateMark& X, const TCandidateMark& Y) {
                          return X.Point == Y.Point &&
                                 std::lround(X.WinRate * 100) == std::lround(Y.WinRate * 100) &&
                                 std::lround(X.Share * 100) == std::lround(Y.Share * 100) &&
                                 X.Line == Y.Line;
                      });
}

// The marks of a search's progress: its candidates, best first, each with its share of the
// candidates' visits.
std::vector<TCandidateMark> MarksOf(const TSearchProgress& Progress, int Most) {
    std::vector<TCandidateMark> marks;
    if (Progress.Playouts <= 0 || Progress.BestMove < 0)
        return marks;
    marks.push_back({Progress.BestMove, Progress.WinRate, 1.0, Progress.Playouts,
                     {Progress.BestMove}});
    if (static_cast<int>(marks.size()) > Most)
        marks.resize(static_cast<std::size_t>(std::max(Most, 0)));
    return marks;
}
} // namespace

TAnalysisView::TAnalysisView(TFormLink& Form, QWidget* Parent, QMenu* View, QMenu* Game) : Form(Form) {
    View->addSeparator();
    AnalyseAction = View->addAction(QStringLiteral("&Analyse"));
    AnalyseAction->setCheckable(true);
    AnalyseAction->setShortcut(QKeySequence(Qt::Key_Space));
    // Space is the board's only: on a button or a field it keeps its own meaning.
    AnalyseAction->setShortcutContext(Qt::WidgetShortcut);
    Form.Image().addAction(AnalyseAction);
    AnalyseAction->setToolTip(QStringLiteral("The computer's best moves for the side to move"));
    GraphAction = View->addAction(QStringLiteral("&Win rate graph"));
    GraphAction->setCheckable(true);
    GraphAction->setChecked(true);
    Game->addSeparator();
    HintAction = Game->addAction(QStringLiteral("&Hint"));
    HintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));

    Graph = new TWinGraph(Parent);
    Graph->hide();
    Graph->Choose = [this](int Position) { GoTo(Position); };

    connect(AnalyseAction, &QAction::toggled, this, [this](bool On) { SetAnalysing(On); });
    connect(GraphAction, &QAction::toggled, this, [this] { Place(GraphArea); });
    connect(HintAction, &QAction::triggered, this, [this] { HintClick(); });
    connect(Game, &QMenu::aboutToShow, this, [this] { HintAction->setEnabled(HintOffered()); });
    connect(Form.Parts().Opponent->OpponentChoice, &QComboBox::currentIndexChanged, this,
            [this] { HintAction->setEnabled(HintOffered()); });
    PollTimer.setInterval(RefreshMilliseconds);
    // The search of a new position starts once the event is done, so that a click or an
    // Undo waits only for the old search to stop.
    RestartTimer.setSingleShot(true);
    RestartTimer.setInterval(0);
    connect(&RestartTimer, &QTimer::timeout, this, [this] {
        StartAnalysis();
        UpdateTimer();
    });
    connect(&PollTimer, &QTimer::timeout, this, [this] { Poll(); });
}

TAnalysisView::~TAnalysisView() {
    Stop();
}

bool TAnalysisView::Analysing() const {
    return AnalyseAction->isChecked();
}

void TAnalysisView::SetAnalysing(bool On) {
    if (AnalyseAction->isChecked() != On) {
        AnalyseAction->setChecked(On); // comes back here through the item's signal
        return;
    }
    if (On) {
        StartAnalysis();
    } else {
        RestartTimer.stop();
        Analyser.Stop();
        ShowCandidates({});
    }
    Place(GraphArea);
    UpdateTimer();
}

void TAnalysisView::Stop() {
    RestartTimer.stop();
    Analyser.Stop();
    HintSearch.Stop();
    PollTimer.stop();
}

void TAnalysisView::StartAnalysis() {
    const TBoard* board = Form.Game().Board.get();
    ShowCandidates({});
    if (!Analysing() || !BoardReady(board) || board->Position().ToMove == TStone::Empty ||
        board->PointCount <= 0) {
        Analyser.Stop();
        AnalysedPosition = -1;
        return;
    }
    TSearchLimits limits;
    limits.Threads = Threads > 0 ? Threads : AnalysisThreads();
    limits.Seconds = AnalysisSeconds;
    limits.MaxNodes = AnalysisNodes;
    Analyser.Start(*board, limits, Form.Game().Notes.Terms.Komi, Changes);
    AnalysedPosition = board->Current;
}

void TAnalysisView::GameChanged() {
    ++Changes;
    HintSearch.Stop();
    if (Suggested >= 0 && Form.Game().Board)
        Repaint(CandidateBox(*Form.Game().Board, Suggested));
    Suggested = -1;
    FollowBoard();
    if (Analysing()) {
        Analyser.Stop();
        ShowCandidates({});
        AnalysedPosition = -1;
        RestartTimer.start();
    }
    HintAction->setEnabled(HintOffered());
    UpdateGraph();
    UpdateTimer();
}

void TAnalysisView::FollowBoard() {
    const TBoard* board = Form.Game().Board.get();
    if (board != FiguresBoard) {
        FiguresBoard = board;
        BoardFigures.clear();
        FigureKeys.clear();
        Hints = 0;
        return;
    }
    if (!board)
        return;
    // A move ends the redo line where it is played: the figures of positions that have gone
    // go with them.
    const std::size_t positions = static_cast<std::size_t>(board->RedoLimit) + 1;
    BoardFigures.resize(std::min(BoardFigures.size(), positions));
    FigureKeys.resize(BoardFigures.size());
    for (std::size_t k = 0; k < BoardFigures.size(); ++k)
        if (board->History[k] && FigureKeys[k] != PositionKey(*board->History[k]))
            BoardFigures[k] = {};
}

void TAnalysisView::Poll() {
    ++Polls;
    const TBoard* board = Form.Game().Board.get();
    if (Analysing() && Analyser.Busy() && BoardReady(board) && AnalysedPosition == board->Current) {
        const TSearchProgress progress = Analyser.Progress();
        ShowCandidates(MarksOf(progress, ShownCandidates));
        if (progress.Playouts >= FigurePlayouts) {
            RecordFigure(board->Current, progress.WinRate, board->Position().ToMove);
            UpdateGraph();
        }
    }
    if (HintSearch.Busy()) {
        if (const std::optional<TAnswer> answer = HintSearch.TakeAnswer();
            answer && answer->Position == HintAsked && HintAsked == Changes && BoardReady(board)) {
            if (answer->Result.Move >= 0 && answer->Result.Move < board->PointCount) {
                Suggested = answer->Result.Move;
                ++Hints;
                Repaint(CandidateBox(*board, Suggested));
            }
            RecordFigure(board->Current, answer->Result.WinRate, board->Position().ToMove);
            UpdateGraph();
        }
    }
    UpdateTimer();
}

void TAnalysisView::UpdateTimer() {
    const bool searching = (Analysing() && Analyser.Busy()) || HintSearch.Busy();
    if (searching && !PollTimer.isActive())
        PollTimer.start(RefreshMilliseconds);
    else if (!searching)
        PollTimer.stop();
}

void TAnalysisView::RecordFigure(int Position, double WinRateToMove, TStone ToMove) {
    const TBoard* board = Form.Game().Board.get();
    if (Position < 0 || !board || !board->History[static_cast<std::size_t>(Position)])
        return;
    if (BoardFigures.size() <= static_cast<std::size_t>(Position)) {
        BoardFigures.resize(static_cast<std::size_t>(Position) + 1);
        FigureKeys.resize(BoardFigures.size());
    }
    FigureKeys[static_cast<std::size_t>(Position)] =
        PositionKey(*board->History[static_cast<std::size_t>(Position)]);
    BoardFigures[static_cast<std::size_t>(Position)].BlackWinRate =
        ToMove == TStone::White ? 1 - WinRateToMove : WinRateToMove;
}

void TAnalysisView::UpdateGraph() {
    const TBoard* board = Form.Game().Board.get();
    if (!BoardReady(board))
        return;
    std::vector<TGraphFigure> figures = BoardFigures;
    figures.resize(static_cast<std::size_t>(board->RedoLimit) + 1);
    Graph->SetFigures(std::move(figures));
    Graph->SetCurrent(board->Current);
    const bool wanted = GraphAction->isChecked() &&
                        (Analysing() || std::any_of(BoardFigures.begin(), BoardFigures.end(),
                                                    [](const TGraphFigure& F) { return F.Known(); }));
    if (wanted != Graph->isVisible())
        Place(GraphArea);
}

void TAnalysisView::Place(const QRect& Area) {
    GraphArea = Area;
    Graph->setGeometry(Area);
    // Too small to read, it would only be in the way.
    const bool room = Area.height() >= 24 && Area.width() >= 60;
    const bool known = std::any_of(BoardFigures.begin(), BoardFigures.end(),
                                   [](const TGraphFigure& F) { return F.Known(); });
    Graph->setVisible(room && GraphAction->isChecked() && (Analysing() || known));
}

void TAnalysisView::GoTo(int Position) {
    TSession& session = Form.Game();
    TBoard* board = session.Board.get();
    // Where Redo is not offered (a network game) the history is not the window's to walk.
    if (!BoardReady(board) || !Form.Parts().Menu->RedoAction->isEnabled())
        return;
    Position = std::clamp(Position, 0, board->RedoLimit);
    if (Position == board->Current)
        return;
    // Undo at the first position changes boards; the walk stays on this one.
    while (board->Current > Position && board->Current > 0 && session.Undo()) {
    }
    while (board->Current < Position && session.Redo()) {
    }
    Form.Parts().Opponent->GameChanged(false);
    Form.Redraw();
    Form.writeScores();
}

void TAnalysisView::ShowCandidates(std::vector<TCandidateMark> Marks) {
    if (SameMarks(Marks, Shown))
        return;
    const QRect before = MarksBox();
    const std::int32_t hoveredPoint =
        HoveredCandidate >= 0 && HoveredCandidate < static_cast<int>(Shown.size())
            ? Shown[static_cast<std::size_t>(HoveredCandidate)].Point
            : NoPoint;
    Shown = std::move(Marks);
    HoveredCandidate = -1;
    for (std::size_t k = 0; k < Shown.size(); ++k)
        if (hoveredPoint != NoPoint && Shown[k].Point == hoveredPoint)
            HoveredCandidate = static_cast<int>(k);
    Repaint(before | MarksBox());
}

QRect TAnalysisView::MarksBox() const {
    const TBoard* board = Form.Game().Board.get();
    QRect box;
    if (!board)
        return box;
    for (const TCandidateMark& c : Shown)
        if (c.Point >= 0 && c.Point < board->PointCount)
            box |= CandidateBox(*board, c.Point);
    if (HoveredCandidate >= 0 && HoveredCandidate < static_cast<int>(Shown.size()))
        box |= LineBox(*board, Shown[static_cast<std::size_t>(HoveredCandidate)].Line);
    return box;
}

void TAnalysisView::Repaint(const QRect& Picture) const {
    if (!Picture.isEmpty())
        Form.Image().update(Form.Image().WidgetRect(Picture));
}

void TAnalysisView::Hover(int X, int Y) {
    const TBoard* board = Form.Game().Board.get();
    const int now = X < 0 || !BoardReady(board) ? -1 : CandidateAt(*board, Shown, X, Y);
    if (now == HoveredCandidate)
        return;
    const QRect before = MarksBox();
    HoveredCandidate = now;
    Repaint(before | MarksBox());
    if (now >= 0) {
        const TCandidateMark& c = Shown[static_cast<std::size_t>(now)];
        const TBoardPoint& p = board->Points[static_cast<std::size_t>(c.Point)];
        Form.Parts().Input->ShowHint(CandidateText(c, board->Position().ToMove),
                                     QPoint(p.ScreenX, p.ScreenY));
    }
}

void TAnalysisView::PaintMarks(QPainter& Painter) const {
    const TBoard* board = Form.Game().Board.get();
    if (!BoardReady(board))
        return;
    if (Analysing() && AnalysedPosition == board->Current) {
        PaintCandidates(Painter, *board, Shown);
        if (HoveredCandidate >= 0 && HoveredCandidate < static_cast<int>(Shown.size()))
            PaintLine(Painter, *board, Shown[static_cast<std::size_t>(HoveredCandidate)].Line,
                      board->Position().ToMove);
    }
    if (Suggested >= 0)
        PaintSuggestion(Painter, *board, Suggested);
}

bool TAnalysisView::HintOffered() const {
    const TBoard* board = Form.Game().Board.get();
    const TOpponent& computer = *Form.Parts().Opponent;
    const TComputerPlays who = computer.Plays();
    return BoardReady(board) && (who == TComputerPlays::Black || who == TComputerPlays::White) &&
           !computer.ComputersTurn() && !computer.Counting() &&
           board->Position().ToMove != TStone::Empty && board->PointCount > 0;
}

void TAnalysisView::HintClick() {
    if (!HintOffered() || (HintSearch.Busy() && HintAsked == Changes))
        return;
    if (Suggested >= 0) { // shown already for this position
        Repaint(CandidateBox(*Form.Game().Board, Suggested));
        return;
    }
    const TComputerGame& computer = Form.Parts().Opponent->Game;
    TSearchLimits limits;
    limits.Seed = computer.Seed;
    if (HintPlayouts > 0) {
        limits.Playouts = HintPlayouts;
    } else {
        limits.Threads = AnalysisThreads();
        limits.Seconds = computer.SecondsPerMove;
    }
    HintSearch.Start(*Form.Game().Board, limits, Form.Game().Notes.Terms.Komi, Changes);
    HintAsked = Changes;
    UpdateTimer();
}
