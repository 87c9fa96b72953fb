/*
 * Tells a stored game as an event and keeps a few boards that can be brought to a room's position.
 * Both work from the room's moves: clock states are indexed by the number of moves played, and a
 * board is rebuilt by replaying the list. A change of the moves must also change Generation; the
 * caller then plays it on the board and calls InStep, or leaves the next BoardOf to replay.
 */
#include "net/URoom.h"

#include "shapes/UKinds.h"

#include <algorithm>

namespace {

bool SameShape(const TNetTerms& A, const TNetTerms& B) {
    return A.Kind == B.Kind && A.Size.Width == B.Size.Width && A.Size.Height == B.Size.Height &&
           A.Size.Size == B.Size.Size && A.Size.Cut == B.Size.Cut;
}

} // namespace

TClockState TRoom::ClockState(std::int64_t Now) const {
    TClockState state;
    state.Times = {Clock.Left(TStone::Black), Clock.Left(TStone::White)};
    state.Running = Clock.Running();
    // A turn start later than Now gives 0, since the reader of the message refuses a negative
    // time.
    if (state.Running != TStone::Empty)
        state.Elapsed = std::max<std::int64_t>(Now - Clock.TurnSince(), 0);
    return state;
}

std::vector<TPlayerTime> TRoom::MoveTimes() const {
    std::vector<TPlayerTime> times;
    if (!Clock.Timed())
        return times;
    times.reserve(Moves.size());
    // State 0 is the start, so move i leaves its time in state i + 1: Black's first move is read
    // from state 1.
    for (std::size_t i = 0; i < Moves.size(); ++i)
        times.push_back(Clock.TimeAt(static_cast<std::int32_t>(i) + 1, MoverOf(i)));
    return times;
}

void TRoom::RestoreClock(const std::vector<TPlayerTime>& Times) {
    Clock.NewGame(Terms.Clock);
    if (!Clock.Timed())
        return;
    for (std::size_t i = 0; i < Times.size() && i < Moves.size(); ++i) {
        const auto step = static_cast<std::int32_t>(i) + 1;
        const TStone mover = MoverOf(i);
        // A move changes its mover's time alone, so the opponent's is carried over. For White's
        // move at i = 1, state 2 takes Black's time from state 1 and White's from Times[1].
        Clock.SetTimeAt(step, Opponent(mover), Clock.TimeAt(step - 1, Opponent(mover)));
        Clock.SetTimeAt(step, mover, Times[i]);
    }
    Clock.GoTo(Clock.KeptSteps() - 1, TStone::Empty, 0);
}

TEvent TRoom::GameEvent(TStone Seat, std::int64_t Now) const {
    TEvent event;
    event.Kind = TEventKind::Game;
    event.Room = Code;
    event.Seat = Seat;
    event.Terms = Terms;
    event.Date = Date;
    event.Phase = Phase;
    event.Moves = Moves;
    event.Dead = Dead;
    event.Step = MarksVersion;
    event.Agreed = Agreed;
    event.UndoBy = UndoBy;
    event.Result = Result;
    event.Reason = Reason;
    event.Present = SeatOf(Opponent(Seat)).Connection != 0;
    event.MoveTimes = MoveTimes();
    event.Clock = ClockState(Now);
    return event;
}

bool ReplayMoves(TBoard& Board, const std::vector<std::int32_t>& Moves) {
    for (std::size_t i = 0; i < Moves.size(); ++i)
        if (Moves[i] < NoPoint || Moves[i] >= Board.PointCount ||
            Board.Play(TMove{MoverOf(i), Moves[i], true}) != TRefusal::None)
            return false;
    return true;
}

TBoard* TBoardCache::BoardOf(const TRoom& Room) {
    auto found = Entries.begin();
    while (found != Entries.end() && found->Room != Room.Id)
        ++found;
    if (found != Entries.end() && found->Generation == Room.Generation) {
        // Moving the entry to the front keeps the least recently used one at the back, where
        // eviction takes it.
        Entries.splice(Entries.begin(), Entries, found);
        return Entries.front().Board.get();
    }
    // Rebuild: in the room's own entry, else the least recently used entry of the same shape,
    // else a new entry (the oldest goes when the cache is full).
    if (found == Entries.end())
        for (auto it = Entries.rbegin(); it != Entries.rend(); ++it)
            if (SameShape(it->Terms, Room.Terms)) {
                // base() is one past the element the reverse iterator stands on, hence prev.
                found = std::prev(it.base());
                break;
            }
    if (found == Entries.end()) {
        if (Entries.size() >= Capacity)
            Entries.pop_back();
        if (!ValidSize(Room.Terms.Kind, Room.Terms.Size))
            return nullptr;
        Entries.push_front(TEntry{});
        Entries.front().Board = NewBoardOfKind(Room.Terms.Kind, Room.Terms.Size);
    } else {
        Entries.splice(Entries.begin(), Entries, found);
    }
    TEntry& entry = Entries.front();
    entry.Room = Room.Id;
    entry.Terms = Room.Terms;
    entry.Board->NewGame(TStone::Black);
    if (!ReplayMoves(*entry.Board, Room.Moves)) {
        // A board stopped partway must not stay cached, so the entry goes with it.
        Entries.pop_front();
        return nullptr;
    }
    entry.Generation = Room.Generation;
    return entry.Board.get();
}

void TBoardCache::InStep(const TRoom& Room) {
    for (TEntry& entry : Entries)
        if (entry.Room == Room.Id)
            entry.Generation = Room.Generation;
}

void TBoardCache::Forget(const TRoom& Room) {
    // The board stays for reuse by a room of the same shape; a room with a non-zero Id no longer
    // finds it and gets a replay.
    for (TEntry& entry : Entries)
        if (entry.Room == Room.Id)
            entry.Room = 0;
}
