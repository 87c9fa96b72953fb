/*
 * Keeps a player's or watcher's copy of a network game in step with the service's events and
 * builds the requests to send back. A Game event replaces the whole state and replays its moves on
 * a new board, while the later events change that state piece by piece. Apply returns false when
 * an event does not fit the copy. The request builders change nothing here; a move enters the copy
 * only through its Moved event.
 */
#include "net/UNetGame.h"

#include "game/UGameEnd.h"
#include "net/URoom.h"
#include "records/USGF.h"
#include "shapes/UKinds.h"

namespace {
constexpr std::size_t ChatLines = 200;
}

// Works from Terms, Moves, Phase, Reason and Dead, so these must be set first. On failure Board is
// null, and Moved, Undone and Ended are refused until a Game event rebuilds it.
bool TNetGame::Rebuild() {
    Board.reset();
    if (Terms.Kind < 0 || Terms.Kind >= KindCount || !ValidSize(Terms.Kind, Terms.Size))
        return false;
    Board = NewBoardOfKind(Terms.Kind, Terms.Size);
    Board->NewGame(TStone::Black);
    if (!ReplayMoves(*Board, Moves)) {
        Board.reset();
        return false;
    }
    if (Phase == TPhase::Ended && Reason == "count")
        TakeOffDead();
    return true;
}

void TNetGame::FollowClock(const TClockState& State) {
    // Elapsed is turned into a starting moment on the local clock, so the two machines need not
    // agree on the time: 3000 elapsed at a local 50000 gives 47000. The step is the number of
    // moves, so Moves must be up to date before this is called.
    Clock.Follow(static_cast<std::int32_t>(Moves.size()), State.Times, State.Running,
                 Now() - State.Elapsed);
}

// Needs a board and the final Dead list. The marks are proposed and confirmed at once, as both
// players' agreement is already settled.
void TNetGame::TakeOffDead() {
    TDeadMarks marks;
    marks.Propose(*Board, Dead);
    marks.Confirm(*Board);
}

bool TNetGame::Apply(const TEvent& Event) {
    switch (Event.Kind) {
    case TEventKind::Seated:
        Room = Event.Room;
        Token = Event.Token;
        Seat = Event.Seat;
        return true;
    case TEventKind::Game:
        Room = Event.Room;
        Terms = Event.Terms;
        Date = Event.Date;
        Phase = Event.Phase;
        Moves = Event.Moves;
        Dead = Event.Dead;
        MarksVersion = Event.Step;
        Agreed = Event.Agreed;
        UndoBy = Event.UndoBy;
        Result = Event.Result;
        Reason = Event.Reason;
        PeerPresent = Event.Present;
        if (!Rebuild())
            return false;
        Clock.NewGame(Terms.Clock);
        // A move changes only its mover's time, so the opponent's is carried over from the step
        // before, which requires ascending order. For i = 2, step 3 takes the mover's time from
        // MoveTimes[2] and the opponent's from step 2. Missing times end the loop early.
        for (std::size_t i = 0; i < Event.MoveTimes.size() && i < Moves.size(); ++i) {
            const auto step = static_cast<std::int32_t>(i) + 1;
            const TStone mover = MoverOf(i);
            Clock.SetTimeAt(step, Opponent(mover), Clock.TimeAt(step - 1, Opponent(mover)));
            Clock.SetTimeAt(step, mover, Event.MoveTimes[i]);
        }
        FollowClock(Event.Clock);
        return true;
    case TEventKind::Moved: {
        // Step is the index of the new move: with 10 moves held only step 10 fits, so a repeated
        // or skipped event is refused before the board is touched.
        if (!Board || Event.Step != static_cast<std::int32_t>(Moves.size()))
            return false;
        if (Event.Point < NoPoint || Event.Point >= Board->PointCount ||
            Board->Play(TMove{MoverOf(Moves.size()), Event.Point, true}) != TRefusal::None)
            return false;
        // Added only after the board has taken the move, so that list and board keep the same
        // length.
        Moves.push_back(Event.Point);
        UndoBy = TStone::Empty;
        FollowClock(Event.Clock);
        return true;
    }
    case TEventKind::UndoAsked:
        UndoBy = Event.Seat;
        return true;
    case TEventKind::UndoDeclined:
        UndoBy = TStone::Empty;
        return true;
    case TEventKind::Undone:
        // Step is the number of moves that remain: with 12 held, step 10 takes back two.
        if (!Board || Event.Step < 0 || Event.Step > static_cast<std::int32_t>(Moves.size()))
            return false;
        while (static_cast<std::int32_t>(Moves.size()) > Event.Step) {
            Board->UndoStep();
            Moves.pop_back();
        }
        Board->AcceptStep();
        UndoBy = TStone::Empty;
        FollowClock(Event.Clock);
        return true;
    case TEventKind::Counting:
        Phase = TPhase::Counting;
        Dead = Event.Dead;
        MarksVersion = Event.Step;
        // Agreements given to the earlier marks do not count for the new ones.
        Agreed = {};
        FollowClock(Event.Clock);
        return true;
    case TEventKind::Agreed:
        // Empty is a watcher's seat and has no place in Agreed, so it is refused before SeatIndex.
        if (Event.Seat == TStone::Empty)
            return false;
        Agreed[SeatIndex(Event.Seat)] = true;
        return true;
    case TEventKind::PlayResumed:
        Phase = TPhase::Playing;
        Dead.clear();
        Agreed = {};
        FollowClock(Event.Clock);
        return true;
    case TEventKind::Ended:
        if (!Board)
            return false;
        Phase = TPhase::Ended;
        Result = Event.Result;
        Reason = Event.Reason;
        // Must be set before TakeOffDead, which reads it.
        Dead = Event.Dead;
        UndoBy = TStone::Empty;
        FollowClock(Event.Clock);
        if (Reason == "count")
            TakeOffDead();
        return true;
    case TEventKind::Chat:
        Chat.emplace_back(Event.Seat, Event.Text);
        if (Chat.size() > ChatLines)
            Chat.pop_front();
        return true;
    case TEventKind::Peer:
        PeerPresent = Event.Present;
        return true;
    case TEventKind::Error:
        // The game itself stays as it was; a refused request has changed nothing to take back.
        LastError = Event;
        HadError = true;
        return true;
    }
    return false;
}

TRequest TNetGame::Simple(TRequestKind Kind) {
    TRequest request;
    request.Kind = Kind;
    return request;
}

TRequest TNetGame::Play(std::int32_t Point) const {
    TRequest request = Simple(TRequestKind::Play);
    // Names the position the move was chosen in, by the number of moves seen so far.
    request.Step = static_cast<std::int32_t>(Moves.size());
    request.Point = Point;
    return request;
}

TRequest TNetGame::Pass() const {
    TRequest request = Simple(TRequestKind::Pass);
    request.Step = static_cast<std::int32_t>(Moves.size());
    return request;
}

TRequest TNetGame::Agree() const {
    TRequest request = Simple(TRequestKind::Agree);
    // Ties the agreement to the marks this player has seen, not to a list changed in the meantime.
    request.Step = MarksVersion;
    return request;
}

TRequest TNetGame::Create(const TNetTerms& Terms) {
    TRequest request = Simple(TRequestKind::Create);
    request.Terms = Terms;
    return request;
}

TRequest TNetGame::Join(std::string Room) {
    TRequest request = Simple(TRequestKind::Join);
    request.Room = std::move(Room);
    return request;
}

TRequest TNetGame::Watch(std::string Room) {
    TRequest request = Simple(TRequestKind::Watch);
    request.Room = std::move(Room);
    return request;
}

TRequest TNetGame::Resume(std::string Token) {
    TRequest request = Simple(TRequestKind::Resume);
    request.Token = std::move(Token);
    return request;
}

std::string TNetGame::Record() const {
    return Board ? GameText(*Board, Date) : std::string();
}
