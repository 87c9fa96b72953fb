#include "net/URoom.h"

#include "shapes/UKinds.h"

namespace {

bool SameShape(const TNetTerms& A, const TNetTerms& B) {
    return A.Kind == B.Kind && A.Size.Width == B.Size.Width && A.Size.Height == B.Size.Height &&
           A.Size.Size == B.Size.Size && A.Size.Cut == B.Size.Cut;
}

} // namespace

TEvent TRoom::GameEvent(TStone Seat) const {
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
        Entries.splice(Entries.begin(), Entries, found);
        return Entries.front().Board.get();
    }
    // Rebuild: in the room's own entry, else the least recently used entry of the same shape,
    // else a new entry (the oldest goes when the cache is full).
    if (found == Entries.end())
        for (auto it = Entries.rbegin(); it != Entries.rend(); ++it)
            if (SameShape(it->Terms, Room.Terms)) {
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
    for (TEntry& entry : Entries)
        if (entry.Room == Room.Id)
            entry.Room = 0;
}
