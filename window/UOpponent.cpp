/*
 * Puts the computer opponent's controls on the window and carries events between them and the game
 * logic held in Game. A click or choice goes to Game first; when Game accepts it, the form is told
 * to keep or redraw what changed, and ShowGameState rewrites the labels. ShowGameState also runs
 * the poll timer while a search is on, and each tick lets Poll turn the search's answer into the
 * same kind of update. The progress line is shared between search progress, count prompts and
 * short hints, and a running HintTimer gives the hint priority.
 */
#include "window/UOpponent.h"
#include "window/UOverlay.h"

#include "window/UControls.h"
#include "window/UDesktop.h"
#include "window/UFormLink.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {
QString Percent(double Fraction) {
    return QString::number(Round(100 * Fraction)) + QStringLiteral(" %");
}

// Any value other than Black reads as "White", so call it only with the colour of a player.
const char* ColourName(TStone Colour) {
    return Colour == TStone::Black ? "Black" : "White";
}
} // namespace

// Game is declared before the member Form, so it is built first, from the parameter. Parent owns
// the widgets and is the context of the connections, whose lambdas capture this: this object must
// exist whenever a control can still signal.
TOpponent::TOpponent(TFormLink& Form, QWidget* Parent) : Game(Form.Game()), Form(Form) {
    OpponentLabel = new QLabel(QStringLiteral("Computer"), Parent);
    OpponentChoice = new QComboBox(Parent);
    OpponentChoice->addItems({QStringLiteral("Nobody"), QStringLiteral("Black"),
                              QStringLiteral("White"), QStringLiteral("Both")});
    TimeLabel = new QLabel(QStringLiteral("Thinking"), Parent);
    TimeChoice = new QComboBox(Parent);
    // An entry's position is its index in ThinkingSeconds, which TimeChoiceChange relies on.
    for (const double seconds : ThinkingSeconds)
        TimeChoice->addItem(QStringLiteral("%1 s").arg(seconds));
    // Set before the signals are connected, so the initial choice does not run TimeChoiceChange
    // and keep the game.
    TimeChoice->setCurrentIndex(1);
    PassButton = new QPushButton(QStringLiteral("Pass"), Parent);
    MoveNowButton = new QPushButton(QStringLiteral("Move now"), Parent);
    ProgressLabel = new QLabel(Parent);
    // Two lines: the longest hint does not fit on one at any size of the window.
    ProgressLabel->setWordWrap(true);
    ProgressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CountButton = new QPushButton(QStringLiteral("Count"), Parent);
    CountButton->hide();
    ResultLabel = new QLabel(Parent);
    ResultLabel->setAlignment(Qt::AlignCenter);
    OwnershipCheck = new QCheckBox(QStringLiteral("Ownership"), Parent);
    OpponentChoice->setToolTip(QStringLiteral("Which side the computer plays"));
    TimeChoice->setToolTip(QStringLiteral("How long the computer thinks about a move"));
    MoveNowButton->setToolTip(QStringLiteral("The computer plays its best move at once"));
    OwnershipCheck->setToolTip(
        QStringLiteral("Each point's likely owner, as the computer sees it"));

    // Each rectangle is x, y, width, height. The two columns start at 8 and 136: the left one ends
    // at 8 + 121 = 129, leaving a gap of 7.
    Design = {
        {OpponentLabel, {8, 484, 121, 22}}, {OpponentChoice, {136, 480, 121, 30}},
        {TimeLabel, {8, 520, 121, 22}},     {TimeChoice, {136, 516, 121, 30}},
        {PassButton, {8, 556, 121, 41}},    {MoveNowButton, {136, 556, 121, 41}},
        {ProgressLabel, {8, 604, 249, 44}}, {CountButton, {136, 654, 121, 41}},
        {ResultLabel, {8, 662, 121, 25}},   {OwnershipCheck, {144, 706, 113, 17}},
    };

    QObject::connect(OpponentChoice, &QComboBox::currentIndexChanged, Parent,
                     [this] { OpponentChoiceChange(); });
    QObject::connect(PassButton, &QPushButton::clicked, Parent, [this] { PassButtonClick(); });
    QObject::connect(MoveNowButton, &QPushButton::clicked, Parent,
                     [this] { MoveNowButtonClick(); });
    QObject::connect(TimeChoice, &QComboBox::currentIndexChanged, Parent,
                     [this] { TimeChoiceChange(); });
    QObject::connect(CountButton, &QPushButton::clicked, Parent, [this] { CountButtonClick(); });
    QObject::connect(OwnershipCheck, &QCheckBox::toggled, Parent,
                     [this] { OwnershipCheckClick(); });
    // Only the interval is set here; ShowGameState starts the timer once a search runs.
    PollTimer.setInterval(100);
    QObject::connect(&PollTimer, &QTimer::timeout, Parent, [this] { Poll(); });
    // A single-shot timer is no longer active when it fires, so ShowGameState then gets past its
    // hint check and replaces the hint.
    HintTimer.setSingleShot(true);
    HintTimer.setInterval(2000);
    QObject::connect(&HintTimer, &QTimer::timeout, Parent, [this] { ShowGameState(); });
}

TOpponent::~TOpponent() {
    Stop();
}

void TOpponent::Stop() {
    Game.Stop();
    PollTimer.stop();
}

// The state is shown after Game has reacted, so that a search it has just begun starts the poll
// timer. Changed is optional, and calling an empty std::function would throw.
void TOpponent::GameChanged(bool Played) {
    Form.KeepGame();
    Game.GameChanged(Played);
    ShowGameState();
    if (Changed)
        Changed();
}

void TOpponent::Poll() {
    switch (Game.Poll()) {
    case TComputerEvent::Progress:
        ShowProgress(Game.Progress());
        return;
    // The computer's move takes the same two steps as the player's pass: the form first, then
    // GameChanged.
    case TComputerEvent::Played:
        Form.AfterGameStep();
        GameChanged(true);
        return;
    case TComputerEvent::Resigned:
        Resigned();
        return;
    case TComputerEvent::Marked:
        Form.writeScores();
        ShowGameState();
        RefreshBoard();
        return;
    case TComputerEvent::Estimated:
        ShowGameState();
        RefreshBoard();
        return;
    case TComputerEvent::None:
        PollTimer.stop();
        return;
    }
}

// The loser is read before the choice is reset, because changing the index runs
// OpponentChoiceChange at once and that reaches Game. With Black resigning the text ends "as
// Black: White wins."
void TOpponent::Resigned() {
    const TStone loser = Game.Resigner();
    Form.KeepGame();
    // The menu follows the choice as it follows the player's.
    OpponentChoice->setCurrentIndex(static_cast<int>(TComputerPlays::Nobody));
    ShowGameState();
    Form.TheDesktop().ShowMessage(&Form.Window(),
                                  QStringLiteral("The computer resigns as %1: %2 wins.")
                                      .arg(QString::fromUtf8(ColourName(loser)),
                                           QString::fromUtf8(ColourName(Opponent(loser)))));
}

void TOpponent::PassButtonClick() {
    if (!Game.Pass())
        return;
    Form.AfterGameStep();
    GameChanged(true); // the count after a second pass, or the computer's turn
}

void TOpponent::MoveNowButtonClick() {
    if (Game.MoveNow())
        ShowGameState();
}

void TOpponent::CountButtonClick() {
    switch (Game.Count()) {
    case TCountResult::NotNow:
        return;
    case TCountResult::HistoryFull:
        Form.TheDesktop().ShowMessage(&Form.Window(), FullHistoryMessage());
        return;
    case TCountResult::Counted:
        Form.AfterGameStep();
        Form.KeepGame();
        ShowGameState();
        return;
    }
}

// True leaves the click to the form, also when there is no board. Counting is tested before the
// computer's turn, so marks can be changed whoever is to move.
bool TOpponent::TakeClick(int X, int Y) {
    TSession& session = Form.Game();
    if (!session.Board)
        return true;
    if (Game.Counting()) {
        if (Game.ToggleMark(session.Board->NearestPoint(Form.Image(), X, Y))) {
            Form.writeScores();
            ShowGameState();
            RefreshBoard();
        }
        // A click while counting is never a move, even when it changed no mark.
        return false;
    }
    if (Game.WaitsForComputer()) {
        Hint(QStringLiteral("The computer is to move: wait, or press Move now."));
        return false;
    }
    return true;
}

void TOpponent::OpponentChoiceChange() {
    // The list's order must match TComputerPlays. A combo box with nothing selected gives -1,
    // which the clamp turns into 0.
    const auto who = static_cast<TComputerPlays>(std::clamp(OpponentChoice->currentIndex(), 0, 3));
    if (!Game.ChoiceChanged(who))
        return;
    Form.KeepGame();
    ShowGameState();
}

void TOpponent::LevelChanged(std::int32_t Level) {
    Game.Level = std::clamp(Level, 1, MaxLevel);
    TimeChoice->setEnabled(Game.Level == MaxLevel);
}

void TOpponent::TimeChoiceChange() {
    // The clamp needs ThinkingSeconds to hold at least four entries.
    Game.SecondsPerMove =
        ThinkingSeconds[static_cast<std::size_t>(std::clamp(TimeChoice->currentIndex(), 0, 3))];
    Form.KeepGame(); // the time is kept with the game
}

void TOpponent::OwnershipCheckClick() {
    Game.OwnershipChanged(OwnershipCheck->isChecked());
    ShowGameState();
    RefreshBoard();
}

void TOpponent::PonderChoiceChange(bool On) {
    PonderWanted = On;
    UpdatePondering();
}

void TOpponent::AnalysingChanged(bool On) {
    if (On == Analysing)
        return;
    Analysing = On;
    UpdatePondering();
}

// The player's wish and the analysis are kept apart: if pondering is wanted, starting an analysis
// turns it off and ending it turns it on again without asking the player.
void TOpponent::UpdatePondering() {
    Game.PonderChanged(PonderWanted && !Analysing);
    ShowGameState();
}

void TOpponent::ShowProgress(const TSearchProgress& Progress) {
    if (HintTimer.isActive() || Progress.Playouts == 0)
        return; // "Thinking..." until the search has something to say
    // On the player's time the win rate would be a hint the player did not ask for.
    if (Game.Purpose() == TPurpose::Ponder) {
        ProgressLabel->setText(
            QStringLiteral("Thinking on your time: %1 playouts").arg(Progress.Playouts));
        return;
    }
    // For example, 2.52 seconds, 1200 playouts and a win rate of 0.54 read "2.5 s, 1200 playouts,
    // 54 %".
    ProgressLabel->setText(QStringLiteral("%1 s, %2 playouts, %3")
                               .arg(Progress.Seconds, 0, 'f', 1)
                               .arg(Progress.Playouts)
                               .arg(Percent(Progress.WinRate)));
}

void TOpponent::Hint(const QString& Text) {
    ProgressLabel->setText(Text);
    // Starting a running timer restarts it, so a repeated hint stays for its full two seconds.
    HintTimer.start();
}

void TOpponent::ShowGameState() {
    if (Game.Thinking())
        PollTimer.start();
    else
        PollTimer.stop();
    CountButton->setVisible(Game.CanCount());
    ResultLabel->setText(QString::fromStdString(Game.Result()));
    const std::string note = Game.ResultNote();
    // Checked only after the timer, Count and the result are up to date: a hint holds back the
    // progress line alone.
    if (HintTimer.isActive())
        return;
    const TPurpose purpose = Game.Purpose();
    if (Game.Counting())
        ProgressLabel->setText(purpose == TPurpose::Count
                                   ? QStringLiteral("Counting...")
                                   : QStringLiteral("Marked dead: click to change"));
    else if (!note.empty())
        ProgressLabel->setText(QString::fromStdString(note));
    else if (purpose == TPurpose::Move)
        ProgressLabel->setText(QStringLiteral("Thinking..."));
    else
        ProgressLabel->clear();
}

void TOpponent::RefreshBoard() {
    Form.Image().update();
}

void TOpponent::PaintMarks(QPainter& Painter) const {
    const TBoard* board = Form.Game().Board.get();
    if (board == nullptr)
        return;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    // The full square is 0.45 of the spacing: at 40 it is 18 wide, and an ownership of -0.5 gives
    // a white square of 9.
    const double side = std::max(2, board->Spacing) * 0.45;
    const std::vector<float>& owned = Game.Ownership();
    // The estimate must have one value for each point; an empty one, or one of another size, draws
    // no squares and is never indexed.
    const bool owners =
        OwnershipCheck->isChecked() && owned.size() == static_cast<std::size_t>(board->PointCount);
    for (std::int32_t p = 0; p < board->PointCount; ++p) {
        const TBoardPoint& point = board->Points[static_cast<std::size_t>(p)];
        const QPointF centre(point.ScreenX, point.ScreenY);
        if (Game.Counting() && Game.Marks().IsDead(p))
            PaintDeadMark(Painter, *board, p);
        if (owners) {
            const float own = owned[static_cast<std::size_t>(p)];
            const double s = side * std::min(1.0, static_cast<double>(std::fabs(own)));
            // Squares under one pixel are left out; at spacing 40 that is a certainty below about
            // 0.056. The dead mark is already drawn by then, so skipping does not lose it.
            if (s < 1)
                continue;
            Painter.setPen(QPen(QColor(128, 128, 128), 1));
            Painter.setBrush(own > 0 ? Qt::black : Qt::white);
            Painter.drawRect(QRectF(centre.x() - s / 2, centre.y() - s / 2, s, s));
        }
    }
    Painter.restore();
}
