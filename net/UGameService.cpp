/*
 * Keeps the rooms of a network game and turns each request into a change of one room and events
 * for those in it. Handle finds the connection's room and seat in Bindings, checks the phase and
 * passes the request on; Tokens lets a player who lost the connection take the seat again. Events
 * gather in Pending until Flush, which first gives the changed and closed rooms to the store. Now
 * is in milliseconds and comes from the caller, so waiting, absence and time limits take effect
 * without a request only when Tick is called. No method here locks, so calls must come one at a
 * time.
 */
#include "net/UGameService.h"

#include "game/UGameEnd.h"
#include "net/USecret.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

// The records' date: the day the game was made, in UTC, so that both ends write the same.
std::string TodayText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm day{};
    // gmtime_r fills the caller's own struct, where gmtime would use a shared one.
    gmtime_r(&now, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

std::string RefusalText(TRefusal Refusal) {
    switch (Refusal) {
    case TRefusal::Occupied: return "the point is taken";
    case TRefusal::Suicide: return "the stone would have no liberty";
    case TRefusal::Repetition: return "the move repeats the position";
    case TRefusal::HistoryFull: return "the game has no room for more moves";
    default: break;
    }
    return "the board refuses the move";
}

// Tests run left to right, so ValidSize sees only a Kind already in range. Komi must be a whole
// number of halves: 6.5 doubles to 13 and passes, 6.25 doubles to 12.5 and does not. The absence
// limit is in seconds, up to a week, and 0 turns it off in Tick.
bool ValidTerms(const TNetTerms& Terms) {
    return Terms.Kind >= 0 && Terms.Kind < KindCount && ValidSize(Terms.Kind, Terms.Size) &&
           std::isfinite(Terms.Komi) && std::fabs(Terms.Komi) <= 1000 &&
           std::round(Terms.Komi * 2) == Terms.Komi * 2 &&
           (Terms.HostColour == TStone::Black || Terms.HostColour == TStone::White) &&
           Terms.AbsenceLimit >= 0 && Terms.AbsenceLimit <= 7 * 24 * 3600 &&
           ClockError(Terms.Clock).empty();
}

TEvent EventOf(TEventKind Kind) {
    TEvent event;
    event.Kind = Kind;
    return event;
}

// The clock is read here, so a caller that starts, stops or resets it must do so before building
// the event.
TEvent ClockEvent(const TRoom& Room, TEventKind Kind, std::int64_t Now) {
    TEvent event = EventOf(Kind);
    event.Clock = Room.ClockState(Now);
    return event;
}

} // namespace

// Store may be null: LoadStore then loads nothing and Flush writes nothing, and the games live in
// memory alone.
TGameService::TGameService(TGameStore* Store, TServiceLimits Limits)
    : Store(Store), Limits(Limits), Boards(Limits.CachedBoards) {}

std::size_t TGameService::LoadStore(std::int64_t Now) {
    if (!Store)
        return 0;
    std::size_t damaged = 0;
    for (TRoom& stored : Store->LoadRooms(damaged)) {
        // The room gets its final place on the heap here. Tokens and EndedAt keep its bare
        // address, which stays good when the pointer moves into Rooms below.
        auto room = std::make_unique<TRoom>(std::move(stored));
        room->Id = NextId++;
        for (std::size_t i = 0; i < room->Seats.size(); ++i) {
            // Waiting and absence are counted from the load, so the time the service was down is
            // not held against a player.
            room->Seats[i].Since = Now;
            if (!room->Seats[i].Token.empty())
                Tokens[room->Seats[i].Token] = {room.get(), i == 0 ? TStone::Black : TStone::White};
        }
        // The keep time of an ended game starts again at the load. Without this entry Tick would
        // find no end time and never close the room.
        if (room->Phase == TPhase::Ended)
            EndedAt[room.get()] = Now;
        std::string code = room->Code;
        Rooms[code] = std::move(room);
    }
    return damaged;
}

const TRoom* TGameService::RoomOfCode(const std::string& Code) const {
    const auto found = Rooms.find(Code);
    return found == Rooms.end() ? nullptr : found->second.get();
}

// For an unbound connection the result is null and Seat is left as it was; for a watcher the room
// comes back with Seat set to Empty.
const TRoom* TGameService::RoomOf(TConnection Connection, TStone& Seat) const {
    const auto found = Bindings.find(Connection);
    if (found == Bindings.end())
        return nullptr;
    Seat = found->second.Seat;
    return found->second.Room;
}

// Connection 0 stands for an empty seat and is skipped, so callers can pass a seat's connection
// without testing it.
void TGameService::Reply(TConnection Connection, TEvent Event) {
    if (Connection != 0)
        Pending.push_back({Connection, std::move(Event)});
}

void TGameService::Refuse(TConnection Connection, TError Error, std::string Text) {
    Reply(Connection, ErrorEvent(Error, std::move(Text)));
}

void TGameService::Tell(const TRoom& Room, const TEvent& Event) {
    for (const TSeat& seat : Room.Seats)
        Reply(seat.Connection, Event);
    for (const TConnection watcher : Room.Watchers)
        Reply(watcher, Event);
}

// The first switch holds the requests that bind a connection, which must not be bound yet; all
// others need a binding, and one with a player's seat. The second switch tests the phase before it
// calls a method that relies on it.
void TGameService::Handle(TConnection Connection, const TRequest& Request, std::int64_t Now) {
    const auto bound = Bindings.find(Connection);
    const bool seated = bound != Bindings.end();
    switch (Request.Kind) {
    case TRequestKind::Create:
    case TRequestKind::Join:
    case TRequestKind::Resume:
    case TRequestKind::Watch:
        if (seated)
            return Refuse(Connection, TError::Seated);
        if (Request.Kind == TRequestKind::Create)
            return Create(Connection, Request, Now);
        if (Request.Kind == TRequestKind::Join)
            return Join(Connection, Request, Now);
        if (Request.Kind == TRequestKind::Watch)
            return Watch(Connection, Request, Now);
        return Resume(Connection, Request, Now);
    default:
        break;
    }
    if (!seated)
        return Refuse(Connection, TError::NotSeated);
    const TBinding binding = bound->second;
    if (binding.Seat == TStone::Empty)
        return Refuse(Connection, TError::Watching, "a watcher only hears the game");
    TRoom& room = *binding.Room;
    const bool playing = room.Phase == TPhase::Playing;
    const bool counting = room.Phase == TPhase::Counting;
    switch (Request.Kind) {
    case TRequestKind::Play:
    case TRequestKind::Pass:
        // Play tests the phase itself, unlike the requests below.
        return Play(Connection, binding, Request, Now);
    case TRequestKind::Undo:
        return playing ? Undo(Connection, binding) : Refuse(Connection, TError::WrongPhase);
    case TRequestKind::UndoReply:
        return playing ? AnswerUndo(Connection, binding, Request.Accept, Now)
                       : Refuse(Connection, TError::WrongPhase);
    case TRequestKind::Resign:
        if (!playing && !counting)
            return Refuse(Connection, TError::WrongPhase);
        // The result names the winner, so Black resigning gives "W+R".
        return End(room, std::string(binding.Seat == TStone::Black ? "W" : "B") + "+R", "resign",
                   Now);
    case TRequestKind::Mark:
        return counting ? Mark(Connection, binding, Request.Point, Now)
                        : Refuse(Connection, TError::WrongPhase);
    case TRequestKind::Agree:
        return counting ? Agree(Connection, binding, Request.Step, Now)
                        : Refuse(Connection, TError::WrongPhase);
    case TRequestKind::ResumePlay:
        if (!counting)
            return Refuse(Connection, TError::WrongPhase);
        // Either player can do this alone. The two passes stay in Moves, so the turn follows from
        // the same count as before, and a pass as the very next move starts a new count at once.
        room.Phase = TPhase::Playing;
        room.Dead.clear();
        room.Agreed = {};
        room.Clock.Run(MoverOf(room.Moves.size()), Now);
        Changed(room);
        return Tell(room, ClockEvent(room, TEventKind::PlayResumed, Now));
    case TRequestKind::Chat: {
        // Chat has no phase test, so it works before the opponent joins and after the game has
        // ended. The limit is on bytes, not characters, and since Changed is not called a line of
        // chat does not mark the room for the store.
        if (Request.Text.empty() || Request.Text.size() > MaxChatBytes)
            return Refuse(Connection, TError::BadMessage, "a chat line holds 1 to 500 bytes");
        TEvent chat = EventOf(TEventKind::Chat);
        chat.Seat = binding.Seat;
        chat.Text = Request.Text;
        return Tell(room, chat);
    }
    default:
        return;
    }
}

void TGameService::Create(TConnection Connection, const TRequest& Request, std::int64_t Now) {
    if (!ValidTerms(Request.Terms))
        return Refuse(Connection, TError::BadTerms);
    if (Rooms.size() >= Limits.MaxRooms)
        return Refuse(Connection, TError::Busy, "the service holds all the games it may");
    auto room = std::make_unique<TRoom>();
    room->Id = NextId++;
    room->Code = NewSecret();
    room->Terms = Request.Terms;
    room->Date = TodayText();
    room->Clock.NewGame(room->Terms.Clock);
    // The reference is taken before the pointer moves into Rooms; the room itself stays where it
    // is.
    TRoom& made = *room;
    Rooms[made.Code] = std::move(room);
    // Seat makes the host's token and, in doing so, marks the new room as changed.
    Seat(Connection, made, made.Terms.HostColour, Now);
}

void TGameService::Join(TConnection Connection, const TRequest& Request, std::int64_t Now) {
    const auto found = LooksLikeSecret(Request.Room) ? Rooms.find(Request.Room) : Rooms.end();
    if (found == Rooms.end())
        return Refuse(Connection, TError::UnknownRoom);
    TRoom& room = *found->second;
    const TStone guest = Opponent(room.Terms.HostColour);
    // A token means the seat is taken even while its player is away, so a guest who lost the
    // connection has to come back with Resume; a second Join is refused.
    if (!room.SeatOf(guest).Token.empty())
        return Refuse(Connection, TError::UnknownRoom, "the game has both its players");
    // Set before the call, because Seat starts the clock only in a room that is already in play.
    room.Phase = TPhase::Playing;
    Seat(Connection, room, guest, Now);
}

void TGameService::Resume(TConnection Connection, const TRequest& Request, std::int64_t Now) {
    // A token is listed from the first seating until Close, so a player can return in any phase,
    // also to an ended game that is still kept.
    const auto found = LooksLikeSecret(Request.Token) ? Tokens.find(Request.Token) : Tokens.end();
    if (found == Tokens.end())
        return Refuse(Connection, TError::BadToken);
    TRoom& room = *found->second.Room;
    const TStone colour = found->second.Seat;
    // A token in use stays with its connection: a second connection with it is refused, and
    // the seat frees when the first one ends or falls idle.
    if (room.SeatOf(colour).Connection != 0)
        return Refuse(Connection, TError::Seated, "the seat is held by another connection");
    Seat(Connection, room, colour, Now);
}

void TGameService::Watch(TConnection Connection, const TRequest& Request, std::int64_t Now) {
    const auto found = LooksLikeSecret(Request.Room) ? Rooms.find(Request.Room) : Rooms.end();
    if (found == Rooms.end())
        return Refuse(Connection, TError::UnknownRoom);
    TRoom& room = *found->second;
    if (room.Watchers.size() >= Limits.WatchersPerRoom)
        return Refuse(Connection, TError::Busy, "the game has all the watchers it may");
    room.Watchers.push_back(Connection);
    // The Empty seat marks a watcher: Handle refuses its requests by it, and Disconnected uses it
    // to look in Watchers and not among the seats.
    Bindings[Connection] = {&room, TStone::Empty};
    TEvent seated = EventOf(TEventKind::Seated);
    seated.Room = room.Code;
    Reply(Connection, std::move(seated));
    Reply(Connection, room.GameEvent(TStone::Empty, Now));
}

// Create, Join and Resume all end here, with the room's phase already right and the seat free. The
// token is made on the first seating only, so a returning player keeps the one they have.
void TGameService::Seat(TConnection Connection, TRoom& Room, TStone Colour, std::int64_t Now) {
    TSeat& seat = Room.SeatOf(Colour);
    if (seat.Token.empty()) {
        seat.Token = NewSecret();
        Tokens[seat.Token] = {&Room, Colour};
        Changed(Room);
    }
    seat.Connection = Connection;
    seat.Since = Now;
    Bindings[Connection] = {&Room, Colour};
    // The clock runs from the join on, and again once a player of a game both had left is back.
    if (Room.Phase == TPhase::Playing && Room.Clock.Running() == TStone::Empty) {
        Room.Clock.Run(MoverOf(Room.Moves.size()), Now);
        Changed(Room);
    }
    TEvent seated = EventOf(TEventKind::Seated);
    seated.Room = Room.Code;
    seated.Token = seat.Token;
    seated.Seat = Colour;
    Reply(Connection, std::move(seated));
    const TSeat& other = Room.SeatOf(Opponent(Colour));
    Reply(Connection, Room.GameEvent(Colour, Now));
    if (other.Connection != 0) {
        // The opponent learns of the arrival; after a join it needs the game's new phase too.
        if (Room.Phase == TPhase::Playing && Room.Moves.empty()) {
            // The event is built anew for each seat, as GameEvent takes the seat it is for, so
            // Tell would not do. A player returning before the first move comes through here too,
            // and the others then get the state once more.
            Reply(other.Connection, Room.GameEvent(Opponent(Colour), Now));
            for (const TConnection watcher : Room.Watchers)
                Reply(watcher, Room.GameEvent(TStone::Empty, Now));
        }
        TEvent peer = EventOf(TEventKind::Peer);
        peer.Present = true;
        Reply(other.Connection, std::move(peer));
    }
}

// Ends the binding but not the seat: its token stays, so Resume can fill it again. An unbound
// connection is ignored.
void TGameService::Disconnected(TConnection Connection, std::int64_t Now) {
    const auto found = Bindings.find(Connection);
    if (found == Bindings.end())
        return;
    // Copied, because the erase below ends the entry that found points to.
    const TBinding binding = found->second;
    Bindings.erase(found);
    if (binding.Seat == TStone::Empty) {
        std::erase(binding.Room->Watchers, Connection);
        return;
    }
    TSeat& seat = binding.Room->SeatOf(binding.Seat);
    seat.Connection = 0;
    // Seat writes the time of arrival to the same field, so Since tells how long the seat has been
    // in its present state, filled or empty. Tick measures from it.
    seat.Since = Now;
    // With both players away nobody waits on the clock: it stops until one comes back.
    TRoom& room = *binding.Room;
    if (room.Phase == TPhase::Playing && room.SeatOf(Opponent(binding.Seat)).Connection == 0 &&
        room.Clock.Running() != TStone::Empty) {
        room.Clock.Run(TStone::Empty, Now);
        Changed(room);
    }
    TEvent peer = EventOf(TEventKind::Peer);
    peer.Present = false;
    Reply(binding.Room->SeatOf(Opponent(binding.Seat)).Connection, std::move(peer));
}

// The tests go from the room to the board: phase, turn, time, step, then the rules. Nothing is
// added to Moves until the board has accepted the move.
void TGameService::Play(TConnection Connection, const TBinding& Binding, const TRequest& Request,
                        std::int64_t Now) {
    TRoom& room = *Binding.Room;
    if (room.Phase != TPhase::Playing)
        return Refuse(Connection, TError::WrongPhase);
    if (MoverOf(room.Moves.size()) != Binding.Seat)
        return Refuse(Connection, TError::NotYourTurn);
    // A move after the flag fell loses on time, whatever the tick has seen so far.
    if (const TStone out = room.Clock.Expired(Now); out != TStone::Empty) {
        // End queues its event first, so the late player hears the result and then the refusal.
        End(room, TimeLossResult(out), "time", Now);
        return Refuse(Connection, TError::WrongPhase, "your time is up");
    }
    // Step is the number of moves the sender had seen. A move sent after 10 moves is refused if an
    // undo has meanwhile taken the game back to 8, even though the same player is to move.
    if (Request.Step != static_cast<std::int32_t>(room.Moves.size()))
        return Refuse(Connection, TError::Stale,
                      "the game has " + std::to_string(room.Moves.size()) + " moves");
    TBoard* board = Boards.BoardOf(room);
    if (!board)
        return Refuse(Connection, TError::Illegal, "the game's moves do not replay");
    const bool pass = Request.Kind == TRequestKind::Pass;
    if (!pass && (Request.Point < 0 || Request.Point >= board->PointCount))
        return Refuse(Connection, TError::Illegal, "no such point on this board");
    // This both tests the move and makes it. Once it succeeds the board is one move ahead of the
    // room, so nothing may return before Moves, Generation and InStep have caught up.
    const TRefusal refusal = board->Play(TMove{Binding.Seat, pass ? NoPoint : Request.Point, true});
    if (refusal != TRefusal::None)
        return Refuse(Connection, TError::Illegal, RefusalText(refusal));
    room.Moves.push_back(pass ? NoPoint : Request.Point);
    ++room.Generation;
    Boards.InStep(room);
    // A new move drops an open undo request, whoever asked.
    room.UndoBy = TStone::Empty;
    // The clock gets the new number of moves, the same kind of number AnswerUndo later gives GoTo
    // to bring the times back.
    room.Clock.Moved(static_cast<std::int32_t>(room.Moves.size()), Now);
    Changed(room);
    const std::size_t n = room.Moves.size();
    // The last two entries are both passes; n >= 2 keeps the index in range when the first move of
    // a game is a pass.
    const bool counts = pass && n >= 2 && room.Moves[n - 2] == NoPoint;
    // Stopped before the event is built, so that the closing pass already shows a clock at rest.
    if (counts)
        room.Clock.Run(TStone::Empty, Now);
    TEvent moved = ClockEvent(room, TEventKind::Moved, Now);
    // The index of the move, not the count: the eleventh move carries 10, the same number its
    // request had to carry.
    moved.Step = static_cast<std::int32_t>(room.Moves.size()) - 1;
    moved.Point = room.Moves.back();
    moved.Seat = Binding.Seat;
    Tell(room, moved);
    // Called after Tell, so that the pass arrives before the count it leads to.
    if (counts)
        StartCount(room, Now);
}

void TGameService::StartCount(TRoom& Room, std::int64_t Now) {
    Room.Phase = TPhase::Counting;
    Room.Dead.clear();
    Room.Agreed = {};
    // Raised and never set back, so an agreement sent during an earlier count cannot fit this one.
    // Play has already called Changed, and the store is written only in Flush, so this is saved
    // along with the move.
    ++Room.MarksVersion;
    TEvent counting = ClockEvent(Room, TEventKind::Counting, Now);
    counting.Step = Room.MarksVersion;
    Tell(Room, counting);
}

// Only records the request; the moves stay until the opponent answers. A pass counts as a move
// here, and with a single move played the other player has nothing to take back.
void TGameService::Undo(TConnection Connection, const TBinding& Binding) {
    TRoom& room = *Binding.Room;
    bool hasMove = false;
    for (std::size_t i = 0; i < room.Moves.size() && !hasMove; ++i)
        hasMove = MoverOf(i) == Binding.Seat;
    if (!hasMove)
        return Refuse(Connection, TError::NoUndo, "no move of yours to take back");
    room.UndoBy = Binding.Seat;
    Changed(room);
    TEvent asked = EventOf(TEventKind::UndoAsked);
    asked.Seat = Binding.Seat;
    Tell(room, asked);
}

void TGameService::AnswerUndo(TConnection Connection, const TBinding& Binding, bool Accept,
                              std::int64_t Now) {
    TRoom& room = *Binding.Room;
    // This also refuses when nobody has asked, and when the asker tries to answer their own
    // request.
    if (room.UndoBy != Opponent(Binding.Seat))
        return Refuse(Connection, TError::NoUndo, "no undo request to answer");
    const TStone asker = room.UndoBy;
    room.UndoBy = TStone::Empty;
    Changed(room);
    if (!Accept) {
        TEvent declined = EventOf(TEventKind::UndoDeclined);
        declined.Seat = Binding.Seat;
        return Tell(room, declined);
    }
    // Back to before the asker's last move, with the reply to it if there was one.
    std::size_t keep = room.Moves.size();
    while (keep > 0 && MoverOf(keep - 1) != asker)
        --keep;
    // With five moves and the asker's last at index 3, the loop stops at 4 and this makes it 3, so
    // two moves go. It relies on Undo having found a move of the asker, and on Play clearing the
    // request: with none in the list, keep would be 0 here and wrap round.
    --keep;
    // Moves is the record and the board only a replay of it, so without a board the list below is
    // still cut.
    if (TBoard* board = Boards.BoardOf(room)) {
        for (std::size_t n = room.Moves.size(); n > keep; --n)
            board->UndoStep();
        board->AcceptStep();
    }
    room.Moves.resize(keep);
    ++room.Generation;
    Boards.InStep(room);
    // Both players' time as it was before the moves taken back; the asker's runs again.
    room.Clock.GoTo(static_cast<std::int32_t>(keep), MoverOf(keep), Now);
    TEvent undone = ClockEvent(room, TEventKind::Undone, Now);
    undone.Step = static_cast<std::int32_t>(keep);
    Tell(room, undone);
}

// The room keeps its dead stones as a plain list of points. The marks are rebuilt from it for
// every request, the whole group at Point is switched over, and the list is written back in rising
// order.
void TGameService::Mark(TConnection Connection, const TBinding& Binding, std::int32_t Point,
                        std::int64_t Now) {
    TRoom& room = *Binding.Room;
    TBoard* board = Boards.BoardOf(room);
    if (!board)
        return Refuse(Connection, TError::Illegal, "the game's moves do not replay");
    TDeadMarks marks;
    marks.Propose(*board, room.Dead);
    if (!marks.ToggleGroup(*board, Point))
        return Refuse(Connection, TError::Illegal, "no stone there");
    room.Dead.clear();
    for (std::int32_t p = 0; p < board->PointCount; ++p)
        if (marks.IsDead(p))
            room.Dead.push_back(p);
    // Agreement holds for one set of marks only, so any change drops both players' consent, and
    // the new version makes an agreement already on its way stale.
    room.Agreed = {};
    ++room.MarksVersion;
    Changed(room);
    TEvent counting = ClockEvent(room, TEventKind::Counting, Now);
    counting.Dead = room.Dead;
    counting.Step = room.MarksVersion;
    Tell(room, counting);
}

void TGameService::Agree(TConnection Connection, const TBinding& Binding, std::int32_t Version,
                         std::int64_t Now) {
    TRoom& room = *Binding.Room;
    // If a player agrees to version 4 while the opponent's mark has made it 5, the agreement is
    // refused and has to be given again for the new marks.
    if (Version != room.MarksVersion)
        return Refuse(Connection, TError::Stale, "the marks have changed");
    room.Agreed[SeatIndex(Binding.Seat)] = true;
    Changed(room);
    TEvent agreed = EventOf(TEventKind::Agreed);
    agreed.Seat = Binding.Seat;
    agreed.Step = Version;
    Tell(room, agreed);
    // The first agreement is only recorded and announced; the second one brings the count.
    if (!room.Agreed[0] || !room.Agreed[1])
        return;
    TBoard* board = Boards.BoardOf(room);
    if (!board)
        return;
    // The count as the window makes it: the marked groups off, then territory and prisoners.
    TDeadMarks marks;
    marks.Propose(*board, room.Dead);
    marks.Confirm(*board);
    Boards.Forget(room);
    TColourCounts territory;
    board->CountTerritory(territory);
    const TColourCounts& captives = board->Position().Captives;
    // Stones are counted for the side that took them: with territory 30 to 25, 4 white stones
    // captured and 2 black ones, the difference is 30 - 25 + 4 - 2 = 7 for Black. Komi is left to
    // ResultText.
    const std::int32_t difference = territory[TStone::Black] - territory[TStone::White] +
                                    captives[TStone::White] - captives[TStone::Black];
    End(room, ResultText(difference, room.Terms.Komi), "count", Now);
}

// Every result, by resignation, time, count or absence, is set here. The clock stops before the
// event reads it, and EndedAt starts the time for which Tick keeps the room, so that players can
// still return to see how it ended.
void TGameService::End(TRoom& Room, std::string Result, std::string Reason, std::int64_t Now) {
    Room.Phase = TPhase::Ended;
    Room.Result = std::move(Result);
    Room.Reason = std::move(Reason);
    Room.UndoBy = TStone::Empty;
    Room.Clock.Run(TStone::Empty, Now);
    EndedAt[&Room] = Now;
    Changed(Room);
    TEvent ended = ClockEvent(Room, TEventKind::Ended, Now);
    ended.Result = Room.Result;
    ended.Reason = Room.Reason;
    ended.Dead = Room.Dead;
    Tell(Room, ended);
}

void TGameService::Tick(std::int64_t Now) {
    // Close erases from Rooms, which would break the loop over it, so rooms to close are gathered
    // first. End leaves the map alone and can be called inside the loop.
    std::vector<TRoom*> closing;
    for (auto& [code, owned] : Rooms) {
        TRoom& room = *owned;
        if (room.Phase == TPhase::Waiting) {
            const TSeat& host = room.SeatOf(room.Terms.HostColour);
            // A host who stays connected can wait without limit; only the time away counts.
            if (host.Connection == 0 && Now - host.Since > Limits.WaitingLimitMs)
                closing.push_back(&room);
        } else if (room.Phase == TPhase::Ended) {
            const auto ended = EndedAt.find(&room);
            if (ended != EndedAt.end() && Now - ended->second > Limits.EndedKeepMs)
                closing.push_back(&room);
        } else if (const TStone out = room.Clock.Expired(Now); out != TStone::Empty) {
            End(room, TimeLossResult(out), "time", Now);
        } else if (room.Terms.AbsenceLimit > 0) {
            // Away time counts only while the opponent is there to wait.
            for (const TStone colour : {TStone::Black, TStone::White}) {
                const TSeat& away = room.SeatOf(colour);
                const TSeat& there = room.SeatOf(Opponent(colour));
                if (away.Connection != 0 || there.Connection == 0)
                    continue;
                // The later of the two moments: if one player left at 10 s, the other came back at
                // 60 s and the limit is 30 s, the game is lost at the first tick after 90 s. This
                // holds during the count as well as in play.
                const std::int64_t since = std::max(away.Since, there.Since);
                if (Now - since > std::int64_t{room.Terms.AbsenceLimit} * 1000) {
                    End(room, std::string(colour == TStone::Black ? "W" : "B") + "+F", "absence",
                        Now);
                    break;
                }
            }
        }
    }
    for (TRoom* room : closing)
        Close(*room);
}

// Removes everything that points at the room before the room itself goes. A pointer left in Dirty
// would reach the store in the next Flush, and one left in Bindings or Tokens the next request.
// Nobody is told; the connections are simply unbound and may take another seat.
void TGameService::Close(TRoom& Room) {
    for (TSeat& seat : Room.Seats) {
        Tokens.erase(seat.Token);
        if (seat.Connection != 0)
            Bindings.erase(seat.Connection);
    }
    for (const TConnection watcher : Room.Watchers)
        Bindings.erase(watcher);
    Boards.Forget(Room);
    EndedAt.erase(&Room);
    Dirty.erase(&Room);
    // Copied, because the room and its Code are gone once the erase below is done.
    const std::string code = Room.Code;
    Removed.push_back(code);
    Rooms.erase(code);
}

// To be called after requests, disconnections and ticks, as it is the only way events get out. The
// store is written before the events are handed over, so no player hears of a change that the
// store has not been given.
std::vector<TOutgoing> TGameService::Flush() {
    if (Store && (!Dirty.empty() || !Removed.empty())) {
        const std::vector<const TRoom*> changed(Dirty.begin(), Dirty.end());
        Store->Write(changed, Removed);
    }
    // Emptied without a store too, or both would grow for as long as the service runs.
    Dirty.clear();
    Removed.clear();
    std::vector<TOutgoing> out;
    out.swap(Pending);
    return out;
}
