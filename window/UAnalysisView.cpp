/*
 * Runs three searches on the window's board (a continuing analysis of the current position, a
 * single hint and a review of the whole game) and shows what they find as marks on the board, a
 * win rate graph and a menu of mistakes. The searches run beside the window, and a timer calls
 * Poll to fetch their results while one is active. Figures go into the session's Notes.Review,
 * with KnownKeys as a parallel list that tells which position each figure was made for.
 * GameChanged has to follow a change of the game: it makes old answers stale, drops figures of
 * positions that are gone and schedules a new analysis.
 */
#include "window/UAnalysisView.h"

#include "flat/URect.h"
#include "shapes/UKinds.h"
#include "window/UBoardInput.h"
#include "window/UControls.h"
#include "window/UDesktop.h"
#include "window/UFormLink.h"
#include "window/UMenu.h"
#include "window/UNetPlay.h"
#include "window/UOpponent.h"
#include "window/UOverlay.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {
// Playouts before a position's win rate goes into the graph.
constexpr std::int64_t FigurePlayouts = 100;

// History can lack an entry for the current position, so a board alone is not enough for the
// methods that read its position.
bool BoardReady(const TBoard* Board) {
    return Board && Board->History[static_cast<std::size_t>(Board->Current)];
}

// A position's stones and side to move.
std::uint64_t PositionKey(const TPosition& Position) {
    // Mixes in the side to move, so the same stones with the other player to move get another key.
    // The multiplier is odd, so different sides give different products even when the product
    // overflows.
    return Position.Hash ^ (static_cast<std::uint64_t>(Position.ToMove) * 0x9E3779B97F4A7C15ull);
}

// A position without an entry gives 0. The caller keeps Position within History.
std::uint64_t KeyAt(const TBoard& Board, std::size_t Position) {
    return Board.History[Position] ? PositionKey(*Board.History[Position]) : 0;
}

// Compares what a reader would notice: rates and shares count as equal when they round to the same
// percent, so 0.512 and 0.514 match (51) while 0.514 and 0.516 do not (51 and 52). A change in
// visits alone is no difference.
bool SameMarks(const std::vector<TCandidateMark>& A, const std::vector<TCandidateMark>& B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const TCandidateMark& X, const TCandidateMark& Y) {
                          return X.Point == Y.Point &&
                                 std::lround(X.WinRate * 100) == std::lround(Y.WinRate * 100) &&
                                 std::lround(X.Share * 100) == std::lround(Y.Share * 100) &&
                                 X.Line == Y.Line;
                      });
}

// The marks of the analysis's latest figures: the candidates on the board, best first, each
// with its share of all candidates' visits (a pass's among them).
std::vector<TCandidateMark> MarksOf(const TAnalysis& Latest, int Most) {
    std::vector<TCandidateMark> marks;
    std::int64_t visits = 0;
    // Summed before passes are skipped, so the shares on the board can add up to less than 1:
    // visits of 60 and 30 with 10 for a pass give 0.6 and 0.3. A sum of 0 ends here, before the
    // division.
    for (const TCandidate& c : Latest.Candidates)
        visits += c.Visits;
    if (visits <= 0)
        return marks;
    for (const TCandidate& c : Latest.Candidates) {
        // Counts the marks made, not the candidates read, so a skipped pass does not use up a
        // place.
        if (static_cast<int>(marks.size()) >= Most)
            break;
        if (c.Move < 0 || c.Visits <= 0)
            continue;
        marks.push_back({c.Move, c.WinRate, static_cast<double>(c.Visits) / visits, c.Visits,
                         c.Line});
    }
    return marks;
}

// A point as players name it on the rectangular boards: "D4"; elsewhere its number.
QString PointText(const TBoard& Board, std::int32_t P) {
    if (P < 0)
        return QStringLiteral("a pass");
    // Points are numbered along a column first, so the quotient is the column and the remainder
    // the row, both from 0. With 19 rows, point 60 is column 3 and row 3, named as the fourth of
    // each. The check of Rows keeps the division from zero.
    if (const TRect* rect = LatticeOf(Board); rect && rect->Rows > 0)
        return ColumnName(P / rect->Rows + 1, rect->Columns) + RowName(P % rect->Rows + 1, rect->Rows);
    return QStringLiteral("point %1").arg(P + 1);
}

QString TimeText(double Seconds) {
    // Rounds before splitting, so 59.6 becomes 60 and reads "1 min 0 s", never "60 s". A negative
    // time counts as 0.
    const int s = static_cast<int>(std::lround(std::max(Seconds, 0.0)));
    return s >= 60 ? QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60)
                   : QStringLiteral("%1 s").arg(s);
}
} // namespace

TAnalysisView::TAnalysisView(TFormLink& Form, QWidget* Parent, QMenu* View, QMenu* Game)
    : Form(Form) {
    View->addSeparator();
    AnalyseAction = View->addAction(QStringLiteral("&Analyse"));
    AnalyseAction->setCheckable(true);
    AnalyseAction->setShortcut(QKeySequence(Qt::Key_Space));
    // Space is the board's only: on a button or a field it keeps its own meaning.
    AnalyseAction->setShortcutContext(Qt::WidgetShortcut);
    // A widget shortcut works only while a widget holding the action has the focus, so the action
    // must be added to the image as well as to the menu.
    Form.Image().addAction(AnalyseAction);
    GraphAction = View->addAction(QStringLiteral("&Win rate graph"));
    GraphAction->setCheckable(true);
    GraphAction->setChecked(true);
    Game->addSeparator();
    HintAction = Game->addAction(QStringLiteral("&Hint"));
    HintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    ReviewAction = Game->addAction(QStringLiteral("Re&view game..."));
    MistakesMenu = Game->addMenu(QStringLiteral("M&istakes"));
    MistakesMenu->setEnabled(false);

    Graph = new TWinGraph(Parent);
    Graph->hide();
    Graph->Choose = [this](int Position) { GoTo(Position); };
    ReviewProgress = new QProgressBar(Parent);
    ReviewProgress->setTextVisible(false);
    ReviewLabel = new QLabel(Parent);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), Parent);
    CancelButton->setFocusPolicy(Qt::ClickFocus);
    CancelButton->setToolTip(QStringLiteral("Stops the review; the positions done are kept"));
    for (QWidget* w : {static_cast<QWidget*>(ReviewProgress), static_cast<QWidget*>(ReviewLabel),
                       static_cast<QWidget*>(CancelButton)})
        w->hide();

    // Connected after the widgets exist and the graph's item has its first tick, so that tick does
    // not call Place during construction.
    connect(AnalyseAction, &QAction::toggled, this, [this](bool On) { SetAnalysing(On); });
    connect(GraphAction, &QAction::toggled, this, [this] { Place(GraphArea); });
    connect(HintAction, &QAction::triggered, this, [this] { HintClick(); });
    connect(ReviewAction, &QAction::triggered, this, [this] { ReviewClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelReview(); });
    // Whether a hint is offered depends on the opponent's state too, so it is worked out afresh
    // when the menu opens and when another opponent is chosen.
    connect(Game, &QMenu::aboutToShow, this, [this] { HintAction->setEnabled(HintOffered()); });
    connect(Form.Parts().Opponent->OpponentChoice, &QComboBox::currentIndexChanged, this,
            [this] { HintAction->setEnabled(HintOffered()); });
    PollTimer.setInterval(RefreshMilliseconds);
    connect(&PollTimer, &QTimer::timeout, this, [this] { Poll(); });
    // The search of a new position starts once the event is done, so that a click or an
    // Undo does not wait for the old one to stop.
    RestartTimer.setSingleShot(true);
    RestartTimer.setInterval(0);
    // Starting a running timer again only resets it, so several changes within one event lead to
    // one restart.
    connect(&RestartTimer, &QTimer::timeout, this, [this] {
        StartAnalysis();
        UpdateTimer();
    });
}

TAnalysisView::~TAnalysisView() {
    // Ends the searches and timers while the members they use still exist.
    Stop();
}

bool TAnalysisView::Analysing() const {
    return AnalyseAction->isChecked();
}

// False as soon as the search itself ends, which can be before PollReview has fetched the last
// figures; ReviewBoard stays set until then.
bool TAnalysisView::Reviewing() const {
    return Review.Progress().Running;
}

bool TAnalysisView::Searching() const {
    return Analyser.Running() || HintSearch.Busy() || Reviewing();
}

void TAnalysisView::SetAnalysing(bool On) {
    // The menu item's tick is the state. When it differs, setting it calls this method again
    // through toggled, and the return keeps the work below from being done twice.
    if (AnalyseAction->isChecked() != On) {
        AnalyseAction->setChecked(On); // comes back here through the item's signal
        return;
    }
    // The analysis is the player's thinking: the computer does not ponder beside it.
    Form.Parts().Opponent->AnalysingChanged(On || ReviewBoard != nullptr);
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

// Changes neither widgets nor the game's notes, and leaves the Analyse item ticked.
void TAnalysisView::Stop() {
    RestartTimer.stop();
    Analyser.Stop();
    HintSearch.Stop();
    Review.Cancel();
    PollTimer.stop();
}

void TAnalysisView::StartAnalysis() {
    const TBoard* board = Form.Game().Board.get();
    // Marks, position and number are cleared before the checks, so no early return leaves results
    // of the old search on show. AnalysisId 0 means that no search is running for this view, and
    // PollAnalysis then does nothing.
    ShowCandidates({});
    AnalysedPosition = -1;
    AnalysisId = 0;
    if (!Analysing() || !BoardReady(board) || board->PointCount <= 0) {
        Analyser.Stop();
        return;
    }
    Analyser.Settings.Threads = Threads;
    AnalysisId = Analyser.Start(*board, Form.Game().Notes.Terms);
    if (AnalysisId != 0)
        AnalysedPosition = board->Current;
}

void TAnalysisView::GameChanged() {
    // The new count makes a hint asked for earlier stale, since PollHint compares it with
    // HintAsked. FollowBoard must run before UpdateGraph, or the graph would show figures of
    // positions that are gone.
    ++Changes;
    HintSearch.Stop();
    Suggest(-1);
    FollowBoard();
    if (Analysing()) {
        // The old search works on its own copy of the position: it is stopped with the
        // restart, after the event, so that the click does not wait for its threads.
        ShowCandidates({});
        AnalysedPosition = -1;
        AnalysisId = 0;
        RestartTimer.start();
    }
    HintAction->setEnabled(HintOffered());
    UpdateGraph();
    UpdateTimer();
}

void TAnalysisView::FollowBoard() {
    const TBoard* board = Form.Game().Board.get();
    if (!board)
        return;
    // On a new board the keys are taken from its positions and not compared with the old ones,
    // which would wipe the figures that came with a loaded game. There is one figure at most for
    // each position from 0 to RedoLimit: a limit of 10 allows 11.
    if (board != FiguresBoard) {
        // Another board, or a game loaded with its figures: they are of its positions.
        FiguresBoard = board;
        Known().resize(std::min(Known().size(), static_cast<std::size_t>(board->RedoLimit) + 1));
        KnownKeys.resize(Known().size());
        for (std::size_t k = 0; k < KnownKeys.size(); ++k)
            KnownKeys[k] = KeyAt(*board, k);
    }
    // The review's board is no longer shown, so PollReview, called from CancelReview, records
    // nothing into the new game's notes.
    if (Reviewing() && board != ReviewBoard)
        CancelReview();
    // A move ends the redo line where it is played: the figures of positions that have gone
    // go with them.
    const std::size_t positions = static_cast<std::size_t>(board->RedoLimit) + 1;
    Known().resize(std::min(Known().size(), positions));
    KnownKeys.resize(Known().size());
    // Catches a different move at the same step: when move 5 is undone and another played, the key
    // at 5 no longer matches and that figure is emptied, while those at 0 to 4 stay.
    for (std::size_t k = 0; k < Known().size(); ++k)
        if (KnownKeys[k] != KeyAt(*board, k))
            Known()[k] = {};
}

void TAnalysisView::Poll() {
    ++Polls;
    PollAnalysis();
    PollHint();
    PollReview();
    // Comes last, because the polls above may have seen a search end and the timer may have to
    // stop.
    UpdateTimer();
}

void TAnalysisView::PollAnalysis() {
    const TBoard* board = Form.Game().Board.get();
    // Between a change of the game and the restart the id is 0 and the position -1, so nothing of
    // the old search is shown on the new position.
    if (!Analysing() || AnalysisId == 0 || !BoardReady(board) || AnalysedPosition != board->Current)
        return;
    const TAnalysis latest = Analyser.Latest();
    if (latest.Position != AnalysisId)
        return;
    ShowCandidates(MarksOf(latest, ShownCandidates));
    // The review's figure of a position stands: its budget is the one chosen for all.
    const std::size_t at = static_cast<std::size_t>(board->Current);
    // Early figures jump about, so they wait for FigurePlayouts. After that a known figure gives
    // way only to one with at least as many playouts: one made with 1000 stays while the analysis
    // stands at 999.
    if (latest.Playouts >= FigurePlayouts && !latest.Candidates.empty() &&
        (at >= Known().size() || !Known()[at].Known || Known()[at].Playouts <= latest.Playouts)) {
        // The search gives the win rate of the side to move, the graph wants Black's: 0.3 with
        // White to move is stored as 0.7.
        const double black = latest.ToMove == TStone::White ? 1 - latest.WinRate : latest.WinRate;
        Record(board->Current,
               {true, black, latest.ScoreLead, latest.Candidates[0].Move, latest.Playouts});
        UpdateGraph();
    }
}

void TAnalysisView::PollHint() {
    const TBoard* board = Form.Game().Board.get();
    if (!HintSearch.Busy())
        return;
    const std::optional<TAnswer> answer = HintSearch.TakeAnswer();
    // The answer must carry the change count it was asked with, and that count must still be the
    // present one. Otherwise the board has moved on and the answer is dropped.
    if (!answer || answer->Position != HintAsked || HintAsked != Changes || !BoardReady(board))
        return;
    // A pass has no point to mark, so it is neither shown nor counted as a hint. The count goes up
    // before KeepGame, so that call sees the new number.
    if (answer->Result.Move >= 0 && answer->Result.Move < board->PointCount) {
        ++Form.Game().Notes.Hints;
        Form.KeepGame();
        Suggest(answer->Result.Move);
    }
}

void TAnalysisView::PollReview() {
    // Tests ReviewBoard and not Reviewing(), so a review that has just ended still gets this last
    // poll for its final figures.
    if (!ReviewBoard)
        return;
    const TBoard* board = Form.Game().Board.get();
    // Read before the figures on purpose. If the search ends in between, this poll still sees it
    // running and the next one fetches the rest; in the other order the last figures could be
    // lost.
    const TReviewProgress progress = Review.Progress();
    if (board == ReviewBoard) {
        const std::vector<TPositionReview> figures = Review.Figures();
        // The game may have changed since the review began, so a figure is taken only if its
        // position is still in the redo line with the key it had at the start. Figures already
        // recorded unchanged are passed over.
        for (std::size_t k = 0; k < figures.size() && k < ReviewKeys.size(); ++k)
            if (figures[k].Known && k <= static_cast<std::size_t>(board->RedoLimit) &&
                KeyAt(*board, k) == ReviewKeys[k] &&
                (k >= Known().size() || !Known()[k].Known || Known()[k] != figures[k]))
                Record(static_cast<int>(k), figures[k]);
        UpdateGraph();
    }
    // A QProgressBar whose minimum and maximum are both 0 shows a busy animation, hence at least
    // 1. Before the first position is done there is nothing to estimate from, and the label shows
    // dots for the time.
    ReviewProgress->setMaximum(std::max(progress.Total, 1));
    ReviewProgress->setValue(progress.Done);
    ReviewLabel->setText(
        QStringLiteral("%1 of %2, %3 left")
            .arg(progress.Done)
            .arg(progress.Total)
            .arg(progress.Done > 0 ? TimeText(progress.SecondsLeft) : QStringLiteral("...")));
    if (!progress.Running) {
        if (board == ReviewBoard)
            Form.KeepGame(); // the figures go into the record
        // Cleared before Place, which shows the review's line for as long as ReviewBoard is set.
        ReviewBoard = nullptr;
        ReviewKeys.clear();
        Place(GraphArea);
    }
}

void TAnalysisView::UpdateTimer() {
    // Goes by ReviewBoard and not by the review's own state, so the timer lives until PollReview
    // has collected the end. An active timer is left alone, since starting it again would put off
    // its next poll.
    const bool searching = (Analysing() && Analyser.Running()) || HintSearch.Busy() ||
                           ReviewBoard != nullptr;
    if (searching && !PollTimer.isActive())
        PollTimer.start(RefreshMilliseconds);
    else if (!searching)
        PollTimer.stop();
    // Nor beside a review of the game, which ends on its own.
    Form.Parts().Opponent->AnalysingChanged(Analysing() || ReviewBoard != nullptr);
}

void TAnalysisView::Record(int Position, const TPositionReview& Figure) {
    const TBoard* board = Form.Game().Board.get();
    if (Position < 0 || !board || Position > board->RedoLimit)
        return;
    const std::size_t at = static_cast<std::size_t>(Position);
    // Both lists grow together and keep equal lengths. Recording position 5 with three entries
    // present makes six, with 3 and 4 left as not known.
    if (Known().size() <= at) {
        Known().resize(at + 1);
        KnownKeys.resize(at + 1);
    }
    Known()[at] = Figure;
    KnownKeys[at] = KeyAt(*board, at);
}

// The figures belong to the session's game and not to this view, so they change with it. Fetch the
// reference again after a change of game.
std::vector<TPositionReview>& TAnalysisView::Known() {
    return Form.Game().Notes.Review;
}

const std::vector<TPositionReview>& TAnalysisView::Reviewed() const {
    return Form.Game().Notes.Review;
}

int TAnalysisView::HintsUsed() const {
    return Form.Game().Notes.Hints;
}

bool TAnalysisView::AnyKnown() const {
    const std::vector<TPositionReview>& known = Reviewed();
    // The list's length would not tell, since it can hold nothing but emptied entries.
    return std::any_of(known.begin(), known.end(), [](const TPositionReview& F) { return F.Known; });
}

std::vector<TGraphFigure> TAnalysisView::Figures() const {
    std::vector<TGraphFigure> figures;
    const TBoard* board = Form.Game().Board.get();
    if (!BoardReady(board))
        return figures;
    // One entry for each position, known or not, so that an index in the graph is a position in
    // the game.
    figures.resize(static_cast<std::size_t>(board->RedoLimit) + 1);
    const std::vector<TPositionReview>& known = Reviewed();
    for (std::size_t k = 0; k < known.size() && k < figures.size(); ++k)
        if (known[k].Known)
            figures[k] = {known[k].BlackWinRate, known[k].ScoreLead};
    return figures;
}

void TAnalysisView::UpdateGraph() {
    const TBoard* board = Form.Game().Board.get();
    if (!BoardReady(board))
        return;
    Graph->SetFigures(Figures());
    Graph->SetCurrent(board->Current);
    UpdateMistakes();
    // The figures are renewed at each call, but the layout is done again only when the graph has
    // to appear or go.
    const bool wanted = GraphAction->isChecked() && (Analysing() || AnyKnown());
    if (wanted != Graph->isVisible())
        Place(GraphArea);
}

void TAnalysisView::UpdateMistakes() {
    const TBoard* board = Form.Game().Board.get();
    std::vector<TMistake> now;
    if (BoardReady(board)) {
        // A copy, because it is stretched to the game's full length and the notes must not grow
        // with it.
        std::vector<TPositionReview> figures = Reviewed();
        figures.resize(static_cast<std::size_t>(board->RedoLimit) + 1);
        now = ::Mistakes(*board, figures);
    }
    const auto same = [](const TMistake& A, const TMistake& B) {
        return A.Step == B.Step && A.Better == B.Better &&
               std::lround(A.Drop * 100) == std::lround(B.Drop * 100);
    };
    // Polls come often and mostly change nothing visible, so the menu is rebuilt only when a step,
    // a better move or a rounded percentage differs.
    if (std::equal(now.begin(), now.end(), Lost.begin(), Lost.end(), same))
        return;
    Lost = std::move(now);
    std::vector<int> steps;
    MistakesMenu->clear();
    // Lost can have entries only if the board was ready above, so the board is not null inside
    // this loop.
    for (std::size_t k = 0; k < Lost.size(); ++k) {
        const TMistake& m = Lost[k];
        steps.push_back(m.Step);
        // The percent sign after %4 has no digit behind it, so arg leaves it as text: a drop of
        // 0.183 reads "18 % lost".
        const QString text =
            QStringLiteral("Move %1, %2 at %3: %4 % lost, %5 was better")
                .arg(m.Step)
                .arg(m.Mover == TStone::White ? QStringLiteral("White") : QStringLiteral("Black"))
                .arg(PointText(*board, m.Played))
                .arg(std::lround(100 * m.Drop))
                .arg(PointText(*board, m.Better));
        QAction* item = MistakesMenu->addAction(text);
        // Holds the index and not the mistake. QMenu::clear deletes the old items with their
        // connections, and GoToMistake checks the range.
        connect(item, &QAction::triggered, this, [this, k] { GoToMistake(k); });
    }
    MistakesMenu->setEnabled(!Lost.empty());
    Graph->SetMistakes(std::move(steps));
}

void TAnalysisView::Place(const QRect& Area) {
    // Remembered so that the other methods can lay out again in the same area when the review or
    // the graph comes or goes.
    GraphArea = Area;
    const bool reviewing = ReviewBoard != nullptr;
    QRect graph = Area;
    if (reviewing) {
        // The review's line above the graph: the bar, what is left, Cancel.
        const int line = std::max(ReviewLabel->sizeHint().height(), CancelButton->sizeHint().height());
        const int cancel = CancelButton->sizeHint().width();
        // The label gets what the bar and the button leave, with 4 pixels on either side. In an
        // area 300 wide with a button of 75, the bar takes 100, the label starts at 104 and is 117
        // wide, and the button starts at 225. QRect::right() is the last pixel inside, hence the +
        // 1 below.
        const int bar = std::max(Area.width() / 3, 1);
        ReviewProgress->setGeometry(Area.left(), Area.top(), bar, line);
        ReviewLabel->setGeometry(Area.left() + bar + 4, Area.top(),
                                 std::max(Area.width() - bar - cancel - 8, 0), line);
        CancelButton->setGeometry(Area.right() - cancel + 1, Area.top(), cancel, line);
        // setTop keeps the bottom edge, so the graph gets lower by the line and its gap instead of
        // sliding down.
        graph.setTop(Area.top() + line + 3);
    }
    for (QWidget* w : {static_cast<QWidget*>(ReviewProgress), static_cast<QWidget*>(ReviewLabel),
                       static_cast<QWidget*>(CancelButton)})
        w->setVisible(reviewing);
    Graph->setGeometry(graph);
    // Too small to read, it would only be in the way.
    const bool room = graph.height() >= 24 && graph.width() >= 60;
    Graph->setVisible(room && GraphAction->isChecked() && (Analysing() || reviewing || AnyKnown()));
}

void TAnalysisView::GoTo(int Position) {
    TSession& session = Form.Game();
    TBoard* board = session.Board.get();
    // The network game's history is the service's, not the window's to walk.
    const TNetPlay* net = Form.Parts().NetPlay;
    if (!BoardReady(board) || (net && net->Active()))
        return;
    // Positions outside the game go to its nearest end, and a walk to the current position does
    // nothing, not even a redraw.
    Position = std::clamp(Position, 0, board->RedoLimit);
    if (Position == board->Current)
        return;
    // Undo at the first position changes boards; the walk stays on this one.
    while (board->Current > Position && board->Current > 0 && session.Undo()) {
    }
    // Stops as soon as Redo refuses, so a position that cannot be reached does not keep the loop
    // going.
    while (board->Current < Position && session.Redo()) {
    }
    // The opponent, the picture and the scores follow once, after the whole walk, and not at each
    // step.
    Form.Parts().Opponent->GameChanged(false);
    Form.Redraw();
    Form.writeScores();
}

void TAnalysisView::GoToMistake(std::size_t Index) {
    if (Index >= Lost.size())
        return;
    // A copy, since the walk can lead to UpdateMistakes, which replaces Lost.
    const TMistake mistake = Lost[Index];
    // Goes to the position in which the bad move was chosen: for move 12 that is position 11. The
    // better move is suggested after the walk, because GameChanged takes a suggestion away, and
    // only if the walk arrived; in a network game GoTo does not move.
    GoTo(mistake.Step - 1);
    const TBoard* board = Form.Game().Board.get();
    if (BoardReady(board) && board->Current == mistake.Step - 1)
        Suggest(mistake.Better);
}

void TAnalysisView::Suggest(std::int32_t P) {
    const TBoard* board = Form.Game().Board.get();
    // The old mark's place is repainted before it is forgotten. The range check covers a
    // suggestion from a board with more points. A P outside the board, such as -1, just clears the
    // mark.
    if (board && Suggested >= 0 && Suggested < board->PointCount)
        Repaint(CandidateBox(*board, Suggested));
    Suggested = board && P >= 0 && P < board->PointCount ? P : -1;
    if (Suggested >= 0)
        Repaint(CandidateBox(*board, Suggested));
}

void TAnalysisView::ShowCandidates(std::vector<TCandidateMark> Marks) {
    if (SameMarks(Marks, Shown))
        return;
    // Measured while the old marks are still in Shown. Joined with the new box at the end, it
    // repaints both where marks vanish and where they appear.
    const QRect before = MarksBox();
    // The pointer stays on a point, but the order of the candidates changes with their visits, so
    // the hovered one is found again by point: it may move from index 2 to 0, or be gone.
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
    // The marks may still be those of an earlier board, so points beyond the present one are left
    // out. The hovered candidate's line is added, as its stones reach past the marks.
    for (const TCandidateMark& c : Shown)
        if (c.Point >= 0 && c.Point < board->PointCount)
            box |= CandidateBox(*board, c.Point);
    if (HoveredCandidate >= 0 && HoveredCandidate < static_cast<int>(Shown.size()))
        box |= LineBox(*board, Shown[static_cast<std::size_t>(HoveredCandidate)].Line);
    return box;
}

void TAnalysisView::Repaint(const QRect& Picture) const {
    // Turns picture coordinates into the widget's and updates that part alone. An empty box asks
    // for nothing.
    if (!Picture.isEmpty())
        Form.Image().update(Form.Image().WidgetRect(Picture));
}

void TAnalysisView::Hover(int X, int Y) {
    const TBoard* board = Form.Game().Board.get();
    // A negative X stands for no place on the board and ends the hovering.
    const int now = X < 0 || !BoardReady(board) ? -1 : CandidateAt(*board, Shown, X, Y);
    if (now == HoveredCandidate)
        return;
    // The box depends on HoveredCandidate, so it is taken before and after the switch; the old
    // line is wiped and the new one drawn in one update.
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
    // Marks are drawn only on the position they were found for. After a change AnalysedPosition is
    // -1 until the restart, so nothing old shows.
    if (Analysing() && AnalysedPosition == board->Current) {
        if (HoveredCandidate < 0 || HoveredCandidate >= static_cast<int>(Shown.size())) {
            PaintCandidates(Painter, *board, Shown);
        } else {
            // The line's stones stand alone on their points: no mark shows through them.
            const std::vector<std::int32_t>& line =
                Shown[static_cast<std::size_t>(HoveredCandidate)].Line;
            PaintCandidates(Painter, *board, Shown, line);
            PaintLine(Painter, *board, line, board->Position().ToMove);
        }
    }
    // Outside the test above, so a hint or a better move shows without the analysis, and drawn
    // last it lies on top.
    if (Suggested >= 0 && Suggested < board->PointCount)
        PaintSuggestion(Painter, *board, Suggested);
}

bool TAnalysisView::HintOffered() const {
    const TBoard* board = Form.Game().Board.get();
    const TOpponent& computer = *Form.Parts().Opponent;
    const TComputerPlays who = computer.Plays();
    // A hint needs exactly one side played by the computer, the player's turn, no count in
    // progress and at least one point to play on.
    return BoardReady(board) && (who == TComputerPlays::Black || who == TComputerPlays::White) &&
           !computer.ComputersTurn() && !computer.Counting() &&
           board->Position().ToMove != TStone::Empty && board->PointCount > 0;
}

void TAnalysisView::HintClick() {
    // A second click while the search for this same position runs is ignored. If the game has
    // changed since, a new search may start.
    if (!HintOffered() || (HintSearch.Busy() && HintAsked == Changes))
        return;
    // The mark is just repainted, with no new search and no further hint counted.
    if (Suggested >= 0) { // shown already for this position
        Suggest(Suggested);
        return;
    }
    const TComputerGame& computer = Form.Parts().Opponent->Game;
    TSearchLimits limits;
    limits.Seed = computer.Seed;
    // A positive HintPlayouts fixes the amount of work. Otherwise the hint gets the computer's own
    // time per move.
    if (HintPlayouts > 0) {
        limits.Playouts = HintPlayouts;
    } else {
        limits.Threads = AllCoresButOne();
        limits.Seconds = computer.SecondsPerMove;
    }
    // Changes goes along as the search's position number, and PollHint compares it with the
    // answer's.
    HintSearch.Start(*Form.Game().Board, limits, Form.Game().Notes.Terms.Komi, Changes);
    HintAsked = Changes;
    UpdateTimer();
}

void TAnalysisView::ReviewClick() {
    TBoard* board = Form.Game().Board.get();
    if (!BoardReady(board) || board->RedoLimit < 1)
        return;
    QStringList budgets;
    // Listed in the order of ReviewBudgets, since the answer comes back as an index into it. No
    // answer or one out of range starts nothing.
    for (const std::int64_t playouts : ReviewBudgets)
        budgets << QStringLiteral("%1 playouts a position").arg(playouts);
    const std::optional<int> chosen =
        Form.TheDesktop().AskChoice(&Form.Window(), QStringLiteral("Review the game"),
                                    QStringLiteral("How hard the computer looks at each of the "
                                                   "%1 positions:")
                                        .arg(board->RedoLimit + 1),
                                    budgets, 1);
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(ReviewBudgets.size()))
        return;
    Review.Settings.Playouts = ReviewBudgets[static_cast<std::size_t>(*chosen)];
    Review.Settings.Threads = Threads;
    Review.Settings.Seed = Form.Parts().Opponent->Game.Seed;
    Review.Start(*board, Form.Game().Notes.Terms);
    ReviewBoard = board;
    // The keys as they are when the review starts, one for each position from 0 to RedoLimit.
    // PollReview uses them to leave out positions replaced by other moves while it runs.
    ReviewKeys.resize(static_cast<std::size_t>(board->RedoLimit) + 1);
    for (std::size_t k = 0; k < ReviewKeys.size(); ++k)
        ReviewKeys[k] = KeyAt(*board, k);
    ReviewLabel->setText(QStringLiteral("0 of %1").arg(ReviewKeys.size()));
    ReviewProgress->setValue(0);
    Place(GraphArea);
    UpdateTimer();
}

void TAnalysisView::CancelReview() {
    Review.Cancel();
    // Called at once and not left to the timer: it records the finished positions and, once the
    // review no longer runs, clears ReviewBoard and hides its line. UpdateTimer must come after
    // it, as it reads ReviewBoard.
    PollReview(); // the positions done stay in the graph
    UpdateTimer();
}
