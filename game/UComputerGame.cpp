#include "game/UComputerGame.h"

#include <algorithm>
#include <limits>
#include <thread>
#include <utility>

namespace {
// The computer gives up after this many of its moves in a row below this win rate.
// Three answers in a row below 5 %: one bad search does not end a game.
constexpr TResignRule Resigning{0.05, 3, 0};
// How long the end-of-game estimate and MoveNow think at most.
constexpr double CountSeconds = 2;
constexpr double MoveNowSeconds = 0.5;
// A search on the player's time runs until the game changes: within the tree's 31-bit counts.
constexpr std::int64_t PonderPlayouts = 1'000'000'000;

// All cores but one, which stays the window's.
std::int32_t SearchThreads() {
    return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency() - 1));
}
} // namespace

TComputerGame::~TComputerGame() {
    Stop();
}

bool TComputerGame::ComputersTurn() const {
    if (!Session.Board)
        return false;
    switch (Session.ToMove()) {
    case TStone::Black:
        return Plays == TComputerPlays::Black || Plays == TComputerPlays::Both;
    case TStone::White:
        return Plays == TComputerPlays::White || Plays == TComputerPlays::Both;
    default:
        return false; // kill mode is the player's
    }
}

bool TComputerGame::WaitsForComputer() const {
    return ComputersTurn() && !GameEnded(*Session.Board) && Session.TimeLost() == TStone::Empty &&
           Session.Board->Current < MaxHistory;
}

void TComputerGame::Stop() {
    Thinker.Stop();
    Running = TPurpose::None;
}

double TComputerGame::ClockSeconds() const {
    const TGameClock& clock = Session.Notes.Clock;
    const TStone mover = Session.ToMove();
    if (!clock.Timed() || mover == TStone::Empty)
        return std::numeric_limits<double>::infinity();
    const TClockReading reading = clock.Reading(mover, Session.Now());
    const TClockTerms& terms = clock.Terms();
    // In byo-yomi a period is the move's own, less a margin for the answer to arrive.
    if (reading.InPeriods)
        return std::max(0.05, 0.7 * static_cast<double>(reading.Period) / 1000);
    // The main time spread over the moves a game of this size has left, more of it early on;
    // an increment or a period comes on top of each share.
    std::int32_t empty = 0;
    for (std::int32_t p = 0; p < Session.Board->PointCount; ++p)
        empty += Session.Board->Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty;
    const double main = static_cast<double>(reading.Main) / 1000;
    const double bonus = terms.Kind == TClockKind::Fischer   ? 0.7 * terms.IncrementSeconds
                         : terms.Kind == TClockKind::ByoYomi ? 0.7 * terms.PeriodSeconds
                                                             : 0;
    return std::max(0.05, main / std::max(10, empty / 3) + bonus);
}

void TComputerGame::Think(TPurpose Why, double Seconds) {
    TSearchLimits limits;
    limits.Threads = SearchThreads();
    limits.Seed = Seed;
    if (PlayoutBudget > 0) {
        limits.Playouts = PlayoutBudget;
        limits.Threads = 1; // a fixed budget is for repeatable games
    } else {
        limits.Seconds = std::min(Seconds, ClockSeconds());
    }
    if (Why == TPurpose::Ponder) {
        limits.Playouts = PonderPlayouts;
        limits.Seconds = 0;
    }
    // A level below the top plays its budget, within the clock, and only for moves: the end of
    // the game is judged at full strength.
    if (Why == TPurpose::Move && Level < MaxLevel) {
        limits = AtLevel(Level, limits);
        if (const double clock = ClockSeconds(); clock != std::numeric_limits<double>::infinity())
            limits.Seconds = clock;
    }
    // A ponder plays against the next move's komi, so that the move goes on from its tree.
    const bool forMove = Why == TPurpose::Move || Why == TPurpose::Ponder;
    const double komi =
        Session.Notes.Terms.Komi + (forMove ? HandicapKomi(*Session.Board) : 0);
    // Pondering, each search goes on from the last; a level below the top never does, as its
    // budget is the whole of its strength.
    Thinker.Start(*Session.Board, limits, komi, Changes, Session.Notes.Terms.Count,
                  Pondering && Level == MaxLevel);
    Running = Why;
}

void TComputerGame::GameChanged(bool Played) {
    Stop();
    ++Changes;
    Owned.clear();
    if (Marking) {
        Marking = false;
        DeadMarks.Clear();
    }
    ResultLine.clear();
    Counted = false;
    const bool ended = Session.Board && GameEnded(*Session.Board);
    if (ended && Played)
        BeginCount();
    else if (!ended && ComputersTurn() && Session.Board->Current < MaxHistory)
        Think(TPurpose::Move, SecondsPerMove); // a full history takes no move
    else if (!ended && OwnershipShown && Session.Board && Session.ToMove() != TStone::Empty)
        Think(TPurpose::Estimate, CountSeconds);
    else if (!ended)
        StartPonder();
}

void TComputerGame::StartPonder() {
    if (Pondering && AfterOwnMove() && Level == MaxLevel && Running == TPurpose::None && !Marking &&
        Session.Board && Session.Board->Current < MaxHistory && !GameEnded(*Session.Board))
        Think(TPurpose::Ponder, 0);
}

bool TComputerGame::AfterOwnMove() const {
    return Session.Board && Session.Board.get() == MovedOn && Session.Board->Current == MovedAt &&
           Session.Board->Position().Hash == MovedHash && PlaysOneColour() && !ComputersTurn();
}

void TComputerGame::PonderChanged(bool On) {
    Pondering = On;
    if (!On && Running == TPurpose::Ponder)
        Stop();
    else
        StartPonder();
}

// Whether the computer plays one colour and the player the other.
bool TComputerGame::PlaysOneColour() const {
    return Plays == TComputerPlays::Black || Plays == TComputerPlays::White;
}

bool TComputerGame::Undo() {
    if (!Session.Board)
        return false;
    const TBoard* before = Session.Board.get();
    if (!Session.Undo())
        return false;
    // The second step stays on the same board: at its first position Undo changes boards.
    if (PlaysOneColour() && ComputersTurn() && Session.Board.get() == before &&
        Session.Board->Current > 0)
        Session.Undo();
    return true;
}

bool TComputerGame::Redo() {
    if (!Session.Board || !Session.Redo())
        return false;
    // At the end of the redo line the computer answers instead.
    if (PlaysOneColour() && ComputersTurn())
        Session.Redo();
    return true;
}

bool TComputerGame::ChoiceChanged(TComputerPlays Who) {
    if (Who == Plays)
        return false;
    Plays = Who;
    MovedOn = nullptr;
    LowWinRates = {};
    GameChanged(true);
    return true;
}

void TComputerGame::OwnershipChanged(bool Shown) {
    OwnershipShown = Shown;
    // The estimate comes before a ponder, which goes on after it.
    if (Shown && Owned.empty() &&
        (Running == TPurpose::None || Running == TPurpose::Ponder) && Session.Board &&
        !Marking && Session.ToMove() != TStone::Empty)
        Think(TPurpose::Estimate, CountSeconds);
}

TComputerEvent TComputerGame::Poll() {
    if (Running == TPurpose::None)
        return TComputerEvent::None;
    if (std::optional<TAnswer> found = Thinker.TakeAnswer())
        return Answer(*found);
    return TComputerEvent::Progress;
}

TComputerEvent TComputerGame::Answer(const TAnswer& Found) {
    const TPurpose why = std::exchange(Running, TPurpose::None);
    if (Found.Position != Changes || !Session.Board)
        return TComputerEvent::None; // an answer to a position that has gone
    if (why == TPurpose::Ponder)
        return TComputerEvent::None; // its whole budget run: nothing to show
    Owned = Found.Result.Ownership;
    switch (why) {
    case TPurpose::Move:
        return PlayMove(Found.Result);
    case TPurpose::Count:
        DeadMarks.Propose(*Session.Board, Thinker.DeadStones(Found.Result.Ownership));
        return TComputerEvent::Marked;
    default:
        StartPonder();
        return TComputerEvent::Estimated;
    }
}

TComputerEvent TComputerGame::PlayMove(const TSearchResult& Result) {
    const TStone mover = Session.ToMove();
    int& low = LowWinRates[static_cast<std::size_t>(mover)];
    if (Resigning.Resigns(Result, low) && MayResign(*Session.Board, mover)) {
        // As a choice of the player's: the game stays, and the result comes after it.
        ChoiceChanged(TComputerPlays::Nobody);
        Loser = mover;
        ResultLine = Opponent(mover) == TStone::Black ? "B+R" : "W+R";
        return TComputerEvent::Resigned;
    }
    // A pass, or a move the rules refuse (never expected): the computer passes.
    if (Result.Move < 0 || Session.Play({mover, Result.Move, true}) != TRefusal::None)
        Session.Pass();
    MovedOn = Session.Board.get();
    MovedAt = Session.Board->Current;
    MovedHash = Session.Board->Position().Hash;
    LastReused = Result.Reused;
    return TComputerEvent::Played;
}

bool TComputerGame::Pass() {
    if (!Session.Board || Marking || Session.ToMove() == TStone::Empty || ComputersTurn())
        return false;
    return Session.Pass();
}

bool TComputerGame::MoveNow() {
    if (Running == TPurpose::Move) {
        Thinker.Hurry();
        return true;
    }
    if (!Session.Board || Marking || Session.ToMove() == TStone::Empty || GameEnded(*Session.Board))
        return false;
    Stop();
    Think(TPurpose::Move, MoveNowSeconds);
    return true;
}

void TComputerGame::BeginCount() {
    Marking = true;
    DeadMarks.Clear();
    Think(TPurpose::Count, CountSeconds);
}

bool TComputerGame::ToggleMark(std::int32_t P) {
    return CanCount() && DeadMarks.ToggleGroup(*Session.Board, P);
}

std::string TComputerGame::Result() const {
    if (CanCount())
        return ResultText(Scores().Difference, Session.Notes.Terms.Komi);
    return ResultLine;
}

std::string TComputerGame::ResultNote() const {
    if (CanCount() || Counted)
        return ::ResultNote(Scores().Difference, Session.Notes.Terms.Komi);
    return {};
}

TScores TComputerGame::Scores() const {
    if (!CanCount() || !DeadMarks.Any())
        return Session.Scores();
    // The marked stones off for a moment, as prisoners of the other colour: the count as
    // Count's Kill steps would leave it, without a step of the history.
    TPosition& position = Session.Board->Position();
    std::vector<std::pair<std::int32_t, TStone>> taken;
    for (std::int32_t p = 0; p < Session.Board->PointCount; ++p) {
        TStone& stone = position.Colours[static_cast<std::size_t>(p)];
        if (stone == TStone::Empty || !DeadMarks.IsDead(p))
            continue;
        taken.emplace_back(p, stone);
        ++position.Captives[stone];
        stone = TStone::Empty;
    }
    const TScores scores = Session.Scores();
    for (const auto& [p, stone] : taken) {
        position.Colours[static_cast<std::size_t>(p)] = stone;
        --position.Captives[stone];
    }
    return scores;
}

TCountResult TComputerGame::Count() {
    if (!CanCount())
        return TCountResult::NotNow;
    if (!DeadMarks.Confirm(*Session.Board))
        return TCountResult::HistoryFull;
    Marking = false;
    ++Changes;
    ResultLine = ResultText(Session.Scores().Difference, Session.Notes.Terms.Komi);
    Counted = true;
    return TCountResult::Counted;
}
