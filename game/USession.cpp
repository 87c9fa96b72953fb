#include "game/USession.h"

#include "game/UGameEnd.h"
#include "game/UHandicap.h"
#include "records/URecordFile.h"
#include "records/USGF.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sys/stat.h>
#include <string>
#include <utility>

bool TSession::MakeBoard(TKind Kind, const TBoardSize& Size) {
    if (!ValidSize(Kind, Size))
        return false;
    std::unique_ptr<TBoard> board = NewBoardOfKind(Kind, Size);
    if (!board)
        return false;
    RetireBoard();
    Board = std::move(board);
    return true;
}

void TSession::RetireBoard() {
    if (!Board)
        return;
    // Nothing was ever done on it: keeping it would push out the game before it.
    if (Board->Current == 0 && Board->RedoLimit == 0) {
        Board.reset();
        Notes = {};
        return;
    }
    if (PreviousBoard)
        PreviousBoard->FreeHistory();
    PreviousBoard = std::move(Board);
    PreviousNotes = std::exchange(Notes, {});
}

void TSession::StartBoard(TStone Side) {
    Board->NewGame(Side);
    Notes.Review.clear();
    Notes.Hints = 0;
}

bool TSession::NewGame(TKind Kind, const TBoardSize& Size, const TGameTerms& Terms) {
    if (!ValidSize(Kind, Size) || !TermsError(Terms).empty())
        return false;
    std::unique_ptr<TBoard> board = NewBoardOfKind(Kind, Size);
    board->NewGame(TStone::Black);
    board->Repetition = Terms.Repetition;
    if (Terms.Handicap > 0 && !Terms.FreeHandicap) {
        const std::vector<std::int32_t> points = HandicapPoints(*board, Terms.Handicap);
        std::vector<TSetupStone> stones;
        for (const std::int32_t p : points)
            stones.push_back({p, TStone::Black});
        if (points.empty() ||
            board->PlaceStones(stones) != static_cast<std::int32_t>(stones.size()))
            return false;
        board->AcceptStep();
        board->Position().ToMove = TStone::White;
    }
    if (Board)
        Notes.Clock.Run(TStone::Empty, Now());
    RetireBoard();
    Board = std::move(board);
    Notes.Terms = Terms;
    Notes.Clock.NewGame(Terms.Clock);
    if (Board->Current > 0)
        Notes.Clock.Moved(Board->Current, Now());
    Notes.Clock.Run(ToMove(), Now());
    return true;
}

TStone TSession::TimeLost() const {
    return Notes.Clock.Expired(Now());
}

// Nobody's clock runs once the game has ended, or when its history is full and nobody can
// move: the players hear of it, and nobody loses on time for the program's limit.
TStone TSession::ClockRunsFor() const {
    return GameEnded(*Board) || Board->Current >= MaxHistory ? TStone::Empty : ToMove();
}

void TSession::ClockAfterAction() {
    const std::int64_t now = Now();
    Notes.Clock.Moved(Board->Current, now);
    Notes.Clock.Run(ClockRunsFor(), now);
}

void TSession::ClockAfterStep() {
    const std::int64_t now = Now();
    if (PreviousBoard)
        PreviousNotes.Clock.Run(TStone::Empty, now);
    if (Notes.Clock.KeptSteps() > Board->Current)
        Notes.Clock.GoTo(Board->Current, ClockRunsFor(), now);
    else
        Notes.Clock.Run(TStone::Empty, now); // a game from before its clock was kept
}

TStone TSession::ToMove() const {
    return Board->Position().ToMove;
}

void TSession::SetToMove(TStone Side) {
    Board->Position().ToMove = Side;
}

TRefusal TSession::Play(const TMove& Move) {
    if (TimeLost() != TStone::Empty)
        return TRefusal::TimeUp;
    if (HandicapLeft() > 0)
        return Move.Colour == TStone::Black && Move.Point != NoPoint
                   ? PlaceHandicapStone(Move.Point)
                   : TRefusal::Handicap;
    const TRefusal refusal = Board->Play(Move);
    if (refusal == TRefusal::None) {
        ClockAfterAction();
        if (Notes.Review.size() > static_cast<std::size_t>(Board->Current))
            Notes.Review.resize(static_cast<std::size_t>(Board->Current));
    }
    return refusal;
}

std::int32_t TSession::HandicapLeft() const {
    const TGameTerms& terms = Notes.Terms;
    if (!Board || !terms.FreeHandicap || terms.Handicap == 0 || ToMove() != TStone::Black)
        return 0;
    if (Board->Current == 0)
        return terms.Handicap;
    const TStep& step = Board->StepAt(1);
    if (Board->Current > 1 || step.Action != TAction::Setup)
        return 0;
    return terms.Handicap - static_cast<std::int32_t>(step.Stones.size());
}

TRefusal TSession::PlaceHandicapStone(std::int32_t P) {
    const TRefusal refusal = Board->Refusal({TStone::Black, P, false});
    if (refusal != TRefusal::None)
        return refusal;
    // The stones so far and this one, played again as the one step a fixed handicap is, so
    // that the record writes them as it writes that.
    std::vector<TSetupStone> stones;
    if (Board->Current == 1) {
        stones = Board->StepAt(1).Stones;
        Board->UndoStep();
    }
    stones.push_back({P, TStone::Black});
    Board->PlaceStones(stones);
    Board->AcceptStep();
    if (HandicapLeft() == 0)
        Board->Position().ToMove = TStone::White;
    ClockAfterAction();
    return TRefusal::None;
}

bool TSession::Click(TImage& Image, std::int32_t X, std::int32_t Y, bool Alternate) {
    const std::int32_t p = Board->NearestPoint(Image, X, Y);
    return Play({ToMove(), p, Alternate}) == TRefusal::None;
}

bool TSession::Pass() {
    return Play({ToMove(), NoPoint, true}) == TRefusal::None;
}

bool TSession::Undo() {
    if (Board->UndoStep()) {
        ClockAfterStep();
        return true;
    }
    if (!PreviousBoard)
        return false;
    std::swap(Board, PreviousBoard);
    std::swap(Notes, PreviousNotes);
    ClockAfterStep();
    return true;
}

bool TSession::TellFullHistory() {
    if (Notes.ToldFull || Board->Current < MaxHistory)
        return false;
    Notes.ToldFull = true;
    return true;
}

bool TSession::Redo() {
    if (!Board->RedoStep())
        return false;
    ClockAfterStep();
    return true;
}

bool TSession::First() {
    bool moved = false;
    while (Board->UndoStep())
        moved = true;
    if (moved)
        ClockAfterStep();
    return moved;
}

bool TSession::Last() {
    bool moved = false;
    while (Board->RedoStep())
        moved = true;
    if (moved)
        ClockAfterStep();
    return moved;
}

TScores TSession::Scores() const {
    TScores scores;
    Board->CountTerritory(scores.Territory);
    scores.Captives = Board->Position().Captives;
    for (std::int32_t p = 0; p < Board->PointCount; ++p)
        if (const TStone stone = Board->Position().Colours[static_cast<std::size_t>(p)];
            stone != TStone::Empty)
            ++scores.Stones[stone];
    const auto points = [&](TStone Colour) {
        return scores.Territory[Colour] + (Notes.Terms.Count == TCountRule::Area
                                               ? scores.Stones[Colour]
                                               : scores.Captives[Opponent(Colour)]);
    };
    scores.Difference = points(TStone::Black) - points(TStone::White);
    return scores;
}

void TSession::HorizontalScrollChange(std::int32_t Position) {
    if (Board)
        Board->Scroll(HorizontalPosition - Position, 0);
    HorizontalPosition = Position;
}

void TSession::VerticalScrollChange(std::int32_t Position) {
    if (Board)
        Board->Scroll(0, VerticalPosition - Position);
    VerticalPosition = Position;
}

bool TSession::SaveReplacesAnotherFile(const std::filesystem::path& FileName) const {
    return ReplacesAnotherFile(FileName, Notes.FileName);
}

TRecordTerms TSession::RecordTerms() const {
    TRecordTerms record;
    record.Terms = Notes.Terms;
    record.Review = Notes.Review;
    record.Hints = Notes.Hints;
    const TGameClock& clock = Notes.Clock;
    if (!clock.Timed())
        return record;
    const std::int32_t last = std::min(Board->RedoLimit, clock.KeptSteps() - 1);
    record.TimeLeft.resize(static_cast<std::size_t>(std::max(last, 0)) + 1);
    for (std::int32_t i = 1; i <= last; ++i) {
        const TStone mover = Board->History[static_cast<std::size_t>(i - 1)]->ToMove;
        if (mover != TStone::Empty)
            record.TimeLeft[static_cast<std::size_t>(i)] = {true, clock.TimeAt(i, mover)};
    }
    return record;
}

void TSession::Save(const std::filesystem::path& FileName, std::string_view Date) {
    WriteRecordFile(FileName, GameText(*Board, Date, RecordTerms()));
    Notes.FileName = FileName;
}

TSession::TLoaded TSession::Load(const std::filesystem::path& FileName, TKind Kind,
                                 const TBoardSize& Size) {
    const std::string text = ReadRecordFile(FileName);
    const TRecordBoard named = ReadRecordBoard(text);
    TLoaded loaded{Kind, Size, {}};
    if (named.NamesKind) {
        // The fields the file's kind does not show keep what they hold.
        loaded.Kind = named.Kind;
        loaded.Size = MergeSizes(named.Kind, named.Size, Size);
    } else if (Kind >= RectangularKinds) {
        throw ESGFError("This game record does not name its board, so it is a game of the "
                        "rectangular boards: choose Normal, Cylinder, Torus, Möbius or Klein "
                        "to load it.");
    } else if (named.NamesSize) {
        loaded.Size.Width = named.Size.Width;
        loaded.Size.Height = named.Size.Height;
    }
    if (!ValidSize(loaded.Kind, loaded.Size))
        throw ESGFError("The game file gives a board of " + std::to_string(loaded.Size.Width) +
                        " by " + std::to_string(loaded.Size.Height) +
                        " points; boards have 2 to 100 points a side.");
    std::unique_ptr<TBoard> board = NewBoardOfKind(loaded.Kind, loaded.Size);
    board->NewGame(TStone::Black);
    TRecordTerms terms;
    // The record's rules are known only once it is read; its moves were legal under them.
    ReadGame(*board, text, terms);
    board->Repetition = terms.Terms.Repetition;
    if (board->RedoLimit == 0)
        throw ESGFError("The game file holds no move and no setup stone; nothing was loaded.");
    // A recovered game stands where it was left.
    if (named.Position >= 0)
        while (board->Current > named.Position && board->UndoStep()) {
        }
    if (Board)
        Notes.Clock.Run(TStone::Empty, Now());
    RetireBoard();
    Board = std::move(board);
    Notes.FileName = FileName;
    Notes.Terms = terms.Terms;
    Notes.Review = std::move(terms.Review);
    Notes.Hints = terms.Hints;
    // Each step's time: the record's where it gives one, else the step's before it.
    Notes.Clock.NewGame(terms.Terms.Clock);
    for (std::int32_t i = 1; i <= Board->RedoLimit; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const TStone mover = Board->History[at - 1]->ToMove;
        Notes.Clock.SetTimeAt(i, TStone::Black, Notes.Clock.TimeAt(i - 1, TStone::Black));
        Notes.Clock.SetTimeAt(i, TStone::White, Notes.Clock.TimeAt(i - 1, TStone::White));
        if (at < terms.TimeLeft.size() && terms.TimeLeft[at].Known && mover != TStone::Empty)
            Notes.Clock.SetTimeAt(i, mover, terms.TimeLeft[at].Left);
    }
    // A loaded game waits with its clocks stopped until the next move.
    Notes.Clock.GoTo(Board->Current, TStone::Empty, Now());
    loaded.Ignored = terms.Ignored;
    return loaded;
}

namespace {
// Windows at once on one data folder that each keep their game.
constexpr int MaxRecoveryFiles = 64;

std::filesystem::path RecoveryFileNumber(const std::filesystem::path& Folder, int Number) {
    return Folder / (Number == 1 ? std::string("last-game.sgf")
                                 : "last-game-" + std::to_string(Number) + ".sgf");
}

// "2026-12-30": the day the file was last written, so that names set aside sort by date.
std::string FileDate(const std::filesystem::path& File) {
    struct stat info {};
    const std::time_t when = ::stat(File.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr);
    std::tm day{};
    ::localtime_r(&when, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}
} // namespace

std::filesystem::path TSession::RecoveryFile() const {
    if (RecoveryFolder.empty())
        return {};
    if (RecoveryLock)
        return ClaimedRecovery;
    std::error_code error;
    std::filesystem::create_directories(RecoveryFolder, error);
    for (int number = 1; number <= MaxRecoveryFiles; ++number) {
        const std::filesystem::path file = RecoveryFileNumber(RecoveryFolder, number);
        const bool holdsGame = std::filesystem::exists(file, error);
        // With a free file in hand only a later kept game matters: no lock files for the rest.
        if (RecoveryLock && !holdsGame)
            continue;
        std::filesystem::path lockName = file;
        lockName += ".lock";
        auto lock = std::make_unique<TRecordLock>();
        if (!lock->TryLock(lockName))
            continue;
        // The first free file, unless a later free one holds a game to bring back.
        if (!RecoveryLock || holdsGame) {
            RecoveryLock = std::move(lock);
            ClaimedRecovery = file;
        }
        if (holdsGame)
            break;
    }
    return ClaimedRecovery;
}

std::filesystem::path TSession::SetAsideRecovery(const std::string& Suffix) const {
    const std::filesystem::path file = RecoveryFile();
    return SetAsideRecordFile(file, file.stem().string() + "-" + FileDate(file), Suffix);
}

void TSession::WriteRecovery() {
    const std::filesystem::path file = RecoveryFile();
    // A board with no move holds nothing to keep, and must not push out a game that has.
    if (file.empty() || !Board || (Board->Current == 0 && Board->RedoLimit == 0))
        return;
    std::error_code error;
    if (SetAsideKeptGame && std::filesystem::exists(file, error) &&
        SetAsideRecovery(".sgf").empty())
        throw ESGFError("The game kept from before could not be set aside, so it is kept as it "
                        "was.");
    SetAsideKeptGame = false;
    WriteRecordFile(file, RecoveryText(*Board, ShortDate(), RecordTerms()));
}

bool TSession::RestoreRecovery(const TBoardSize& Size, std::string& Message) {
    const std::filesystem::path file = RecoveryFile();
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error))
        return false;
    // Stands while the game is brought back: found at the next start, the program ended
    // while bringing it back (a crash, or a freeze that was ended), so the file is damaged.
    std::filesystem::path restoring = file;
    restoring += ".restoring";
    std::string problem;
    if (std::filesystem::exists(restoring, error)) {
        problem = "the program ended while bringing it back";
    } else {
        std::ofstream(restoring).close();
        try {
            // A Normal board's record names no shape: every other one does.
            Load(file, KindNormal, Size);
            Notes.FileName.clear(); // the game's own file is not this one
        } catch (const std::exception& failure) {
            problem = failure.what();
        }
    }
    if (problem.empty()) {
        std::filesystem::remove(restoring, error);
        return true;
    }
    const std::filesystem::path aside = SetAsideRecovery(".sgf.damaged");
    std::filesystem::remove(restoring, error);
    Message = "The last game could not be brought back (" + problem + "); " +
              (aside.empty() ? "its file could not be set aside either."
                             : "its file was set aside as " + aside.filename().string() + ".");
    return false;
}

void TSession::Release() {
    RecoveryLock.reset(); // another window may keep its game there now
    ClaimedRecovery.clear();
    Notes = PreviousNotes = {};
    for (std::unique_ptr<TBoard>* board : {&PreviousBoard, &Board}) {
        if (*board) {
            (*board)->FreeHistory();
            board->reset();
        }
    }
}
