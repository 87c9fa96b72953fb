#pragma once
// TNetGame: a network game as one player's program knows it, built from the service's events
// alone, with its own board for showing and for the record. The window and the tests both
// hold one; the requests it makes are the only ones a player's program sends.

#include "engine/UBoard.h"
#include "game/UGameClock.h"
#include "net/UProtocol.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TNetGame {
public:
    std::string Room, Token, Date;
    TStone Seat = TStone::Empty;
    TNetTerms Terms;
    TPhase Phase = TPhase::Waiting;
    std::unique_ptr<TBoard> Board; // after the first Game event
    std::vector<std::int32_t> Moves;
    std::vector<std::int32_t> Dead;
    std::int32_t MarksVersion = 0;
    std::array<bool, 2> Agreed{};
    TStone UndoBy = TStone::Empty;
    std::string Result, Reason;
    bool PeerPresent = false;
    std::deque<std::pair<TStone, std::string>> Chat; // the latest lines
    // Both players' time as the service last told it, running on this program's clock (Now)
    // from there; a state for every move, for the record. Shown only: the service decides.
    TGameClock Clock;
    std::function<std::int64_t()> Now = MonotonicMilliseconds;
    TEvent LastError;
    bool HadError = false;

    // Applies one event. False when it does not follow from the game as known here (a move
    // out of order, a game that does not build): the caller then resumes for the whole game.
    bool Apply(const TEvent& Event);

    bool Seated() const { return !Token.empty(); }
    bool MyTurn() const {
        return Phase == TPhase::Playing && Board && MoverOf(Moves.size()) == Seat;
    }
    // The requests. Play and Pass carry the number of moves seen, so that a request made
    // before the latest move arrived is refused rather than misplaced.
    TRequest Play(std::int32_t Point) const;
    TRequest Pass() const;
    TRequest Agree() const;
    static TRequest Simple(TRequestKind Kind);
    static TRequest Create(const TNetTerms& Terms);
    static TRequest Join(std::string Room);
    static TRequest Resume(std::string Token);
    static TRequest Watch(std::string Room);

    // The game's record as the window saves it, with the service's date.
    std::string Record() const;

private:
    bool Rebuild();
    // A counted game ends with the marked groups taken off, as the window's count does.
    void TakeOffDead();
    void FollowClock(const TClockState& State);
};
