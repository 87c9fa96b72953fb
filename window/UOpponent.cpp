#include "window/UOpponent.h"

#include "window/UMain.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {
// Thinking times a move, in the order of the choice.
constexpr std::array<double, 4> ThinkingSeconds = {1, 3, 10, 30};
// The computer gives up after this many of its moves in a row below this win rate.
constexpr double ResignBelow = 0.05;
constexpr int ResignAfter = 3;
// How long the end-of-game estimate and Move now think at most.
constexpr double CountSeconds = 2;
constexpr double MoveNowSeconds = 0.5;

// All cores but one, which stays the window's.
std::int32_t SearchThreads() {
    return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency() - 1));
}

QString Percent(double Fraction) {
    return QString::number(Round(100 * Fraction)) + QStringLiteral(" %");
}

const char* ColourName(TStone Colour) {
    return Colour == TStone::Black ? "Black" : "White";
}
} // namespace

TOpponent::TOpponent(TMainForm& Form, QWidget* Parent) : Form(Form) {
    OpponentLabel = new QLabel(QStringLiteral("Computer"), Parent);
    OpponentChoice = new QComboBox(Parent);
    OpponentChoice->addItems({QStringLiteral("Nobody"), QStringLiteral("Black"),
                              QStringLiteral("White"), QStringLiteral("Both")});
    TimeLabel = new QLabel(QStringLiteral("Thinking"), Parent);
    TimeChoice = new QComboBox(Parent);
    for (const double seconds : ThinkingSeconds)
        TimeChoice->addItem(QStringLiteral("%1 s").arg(seconds));
    TimeChoice->setCurrentIndex(1);
    PassButton = new QPushButton(QStringLiteral("Pass"), Parent);
    MoveNowButton = new QPushButton(QStringLiteral("Move now"), Parent);
    ProgressLabel = new QLabel(Parent);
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

    Design = {
        {OpponentLabel, {8, 484, 121, 22}},    {OpponentChoice, {136, 480, 121, 30}},
        {TimeLabel, {8, 520, 121, 22}},        {TimeChoice, {136, 516, 121, 30}},
        {PassButton, {8, 556, 121, 41}},       {MoveNowButton, {136, 556, 121, 41}},
        {ProgressLabel, {8, 604, 249, 22}},    {CountButton, {136, 632, 121, 41}},
        {ResultLabel, {8, 640, 121, 25}},      {OwnershipCheck, {144, 684, 113, 17}},
    };

    QObject::connect(OpponentChoice, &QComboBox::currentIndexChanged, Parent,
                     [this] { OpponentChoiceChange(); });
    QObject::connect(PassButton, &QPushButton::clicked, Parent, [this] { PassButtonClick(); });
    QObject::connect(MoveNowButton, &QPushButton::clicked, Parent,
                     [this] { MoveNowButtonClick(); });
    QObject::connect(CountButton, &QPushButton::clicked, Parent, [this] { CountButtonClick(); });
    QObject::connect(OwnershipCheck, &QCheckBox::toggled, Parent,
                     [this] { OwnershipCheckClick(); });
    PollTimer.setInterval(100);
    QObject::connect(&PollTimer, &QTimer::timeout, Parent, [this] { Poll(); });
    HintTimer.setSingleShot(true);
    HintTimer.setInterval(2000);
    QObject::connect(&HintTimer, &QTimer::timeout, Parent, [this] { ShowGameState(); });
}

TOpponent::~TOpponent() {
    Stop();
}

TComputerPlays TOpponent::Plays() const {
    return static_cast<TComputerPlays>(std::clamp(OpponentChoice->currentIndex(), 0, 3));
}

bool TOpponent::ComputersTurn() const {
    if (!Form.Session.Board)
        return false;
    switch (Form.Session.ToMove()) {
    case TStone::Black:
        return Plays() == TComputerPlays::Black || Plays() == TComputerPlays::Both;
    case TStone::White:
        return Plays() == TComputerPlays::White || Plays() == TComputerPlays::Both;
    default:
        return false; // kill mode is the player's
    }
}

double TOpponent::SecondsPerMove() const {
    return ThinkingSeconds[static_cast<std::size_t>(std::clamp(TimeChoice->currentIndex(), 0, 3))];
}

void TOpponent::Stop() {
    Thinker.Stop();
    PollTimer.stop();
    Purpose = TPurpose::None;
}

void TOpponent::Think(TPurpose Why, double Seconds) {
    TSearchLimits limits;
    limits.Threads = SearchThreads();
    limits.Seed = Seed;
    if (PlayoutBudget > 0) {
        limits.Playouts = PlayoutBudget;
        limits.Threads = 1; // a fixed budget is for repeatable games
    } else {
        limits.Seconds = Seconds;
    }
    Thinker.Start(*Form.Session.Board, limits, Komi, GamePosition);
    Purpose = Why;
    PollTimer.start();
}

void TOpponent::GameChanged(bool Played) {
    Stop();
    Form.KeepGame();
    ++GamePosition;
    Ownership.clear();
    if (Marking) {
        Marking = false;
        DeadMarks.Clear();
        CountButton->hide();
    }
    ResultLabel->clear();
    const bool ended = Form.Session.Board && GameEnded(*Form.Session.Board);
    if (ended && Played)
        BeginCount();
    else if (!ended && Played && ComputersTurn())
        Think(TPurpose::Move, SecondsPerMove());
    else if (!ended && OwnershipCheck->isChecked() && Form.Session.Board &&
             Form.Session.ToMove() != TStone::Empty)
        Think(TPurpose::Estimate, CountSeconds);
    ShowGameState();
}

void TOpponent::Poll() {
    if (Purpose == TPurpose::None)
        return;
    if (std::optional<TAnswer> found = Thinker.TakeAnswer()) {
        PollTimer.stop();
        Answer(*found);
        return;
    }
    ShowProgress(Thinker.Progress());
}

void TOpponent::Answer(const TAnswer& Found) {
    const TPurpose why = std::exchange(Purpose, TPurpose::None);
    if (Found.Position != GamePosition || !Form.Session.Board)
        return; // an answer to a position that has gone
    Ownership = Found.Result.Ownership;
    switch (why) {
    case TPurpose::Move:
        PlayMove(Found.Result);
        break;
    case TPurpose::Count:
        DeadMarks.Propose(*Form.Session.Board, Thinker.DeadStones(Found.Result.Ownership));
        ShowGameState();
        RefreshBoard();
        break;
    default:
        ShowGameState();
        RefreshBoard();
    }
}

void TOpponent::PlayMove(const TSearchResult& Result) {
    int& low = LowWinRates[static_cast<std::size_t>(Form.Session.ToMove())];
    low = Result.WinRate < ResignBelow ? low + 1 : 0;
    if (low >= ResignAfter) {
        Resign();
        return;
    }
    TSession& session = Form.Session;
    // A pass, or a move the rules refuse (never expected): the computer passes.
    if (Result.Move < 0 || session.Play({session.ToMove(), Result.Move, true}) != TRefusal::None)
        session.Pass();
    Form.AfterGameStep();
    GameChanged(true);
}

void TOpponent::Resign() {
    const TStone loser = Form.Session.ToMove();
    const TStone winner = Opponent(loser);
    LowWinRates = {};
    // As a choice of the player's (the menu follows); the result is shown after it.
    OpponentChoice->setCurrentIndex(static_cast<int>(TComputerPlays::Nobody));
    ResultLabel->setText(QString::fromUtf8(winner == TStone::Black ? "B+R" : "W+R"));
    Form.TheDesktop().ShowMessage(
        &Form, QStringLiteral("The computer resigns as %1: %2 wins.")
                   .arg(QString::fromUtf8(ColourName(loser)), QString::fromUtf8(ColourName(winner))));
}

void TOpponent::PassButtonClick() {
    TSession& session = Form.Session;
    if (!session.Board || Marking || session.ToMove() == TStone::Empty || ComputersTurn())
        return;
    if (!session.Pass())
        return;
    Form.AfterGameStep();
    GameChanged(true); // the count after a second pass, or the computer's turn
}

void TOpponent::MoveNowButtonClick() {
    if (Purpose == TPurpose::Move) {
        Thinker.Hurry();
        return;
    }
    if (!Form.Session.Board || Marking || Form.Session.ToMove() == TStone::Empty ||
        GameEnded(*Form.Session.Board))
        return;
    Stop();
    Think(TPurpose::Move, MoveNowSeconds);
}

void TOpponent::BeginCount() {
    Marking = true;
    DeadMarks.Clear();
    CountButton->show();
    Think(TPurpose::Count, CountSeconds);
}

void TOpponent::CountButtonClick() {
    if (!Marking || Purpose == TPurpose::Count)
        return;
    TSession& session = Form.Session;
    if (!DeadMarks.Confirm(*session.Board)) {
        Form.TheDesktop().ShowMessage(&Form, FullHistoryMessage());
        return;
    }
    Marking = false;
    CountButton->hide();
    Form.AfterGameStep();
    Form.KeepGame();
    ++GamePosition;
    ResultLabel->setText(QString::fromStdString(ResultText(session.Scores().Difference, Komi)));
    ShowGameState();
}

bool TOpponent::TakeClick(int X, int Y) {
    if (!Form.Session.Board)
        return true;
    if (Marking) {
        if (Purpose != TPurpose::Count &&
            DeadMarks.ToggleGroup(*Form.Session.Board,
                                  Form.Session.Board->NearestPoint(*Form.boardImage, X, Y)))
            RefreshBoard();
        return false;
    }
    if (ComputersTurn() && !GameEnded(*Form.Session.Board)) {
        Hint(QStringLiteral("The computer is to move: wait, or press Move now."));
        return false;
    }
    return true;
}

void TOpponent::OpponentChoiceChange() {
    LowWinRates = {};
    GameChanged(true);
}

void TOpponent::OwnershipCheckClick() {
    if (OwnershipCheck->isChecked() && Ownership.empty() && Purpose == TPurpose::None &&
        Form.Session.Board && !Marking && Form.Session.ToMove() != TStone::Empty)
        Think(TPurpose::Estimate, CountSeconds);
    RefreshBoard();
}

void TOpponent::ShowProgress(const TSearchProgress& Progress) {
    if (HintTimer.isActive() || Progress.Playouts == 0)
        return; // "Thinking..." until the search has something to say
    ProgressLabel->setText(QStringLiteral("%1 s, %2 playouts, %3")
                               .arg(Progress.Seconds, 0, 'f', 1)
                               .arg(Progress.Playouts)
                               .arg(Percent(Progress.WinRate)));
}

void TOpponent::Hint(const QString& Text) {
    ProgressLabel->setText(Text);
    HintTimer.start();
}

void TOpponent::ShowGameState() {
    if (HintTimer.isActive())
        return;
    if (Marking)
        ProgressLabel->setText(Purpose == TPurpose::Count
                                   ? QStringLiteral("Counting...")
                                   : QStringLiteral("Marked dead: click to change"));
    else if (Purpose == TPurpose::Move)
        ProgressLabel->setText(QStringLiteral("Thinking..."));
    else
        ProgressLabel->clear();
}

void TOpponent::RefreshBoard() {
    Form.boardImage->update();
}

void TOpponent::PaintMarks(QPainter& Painter) const {
    const TBoard* board = Form.Session.Board.get();
    if (board == nullptr)
        return;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::max(2, board->Spacing) * 0.45;
    const bool owners = OwnershipCheck->isChecked() &&
                        Ownership.size() == static_cast<std::size_t>(board->PointCount);
    for (std::int32_t p = 0; p < board->PointCount; ++p) {
        const TBoardPoint& point = board->Points[static_cast<std::size_t>(p)];
        const QPointF centre(point.ScreenX, point.ScreenY);
        if (Marking && DeadMarks.IsDead(p)) {
            // A cross in the colour that takes the group.
            const bool black = board->Position().Colours[static_cast<std::size_t>(p)] == TStone::Black;
            Painter.setPen(QPen(black ? Qt::white : Qt::black, std::max(1.5, side / 6)));
            const double r = side / 2;
            Painter.drawLine(centre + QPointF(-r, -r), centre + QPointF(r, r));
            Painter.drawLine(centre + QPointF(-r, r), centre + QPointF(r, -r));
        }
        if (owners) {
            const float own = Ownership[static_cast<std::size_t>(p)];
            const double s = side * std::min(1.0, static_cast<double>(std::fabs(own)));
            if (s < 1)
                continue;
            Painter.setPen(QPen(QColor(128, 128, 128), 1));
            Painter.setBrush(own > 0 ? Qt::black : Qt::white);
            Painter.drawRect(QRectF(centre.x() - s / 2, centre.y() - s / 2, s, s));
        }
    }
    Painter.restore();
}
