#pragma once
// TRoom: one game the service holds, as it is stored: the terms, the moves, the count and
// the two seats. TBoardCache: the boards the referee checks moves on, a few at a time, so that
// an idle game costs its moves and not a board.

#include "engine/UBoard.h"
#include "game/UGameClock.h"
#include "net/UProtocol.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

using TConnection = std::uint64_t; // 0 for none

struct TSeat {
    std::string Token; // empty while nobody holds the seat
    TConnection Connection = 0;
    // Milliseconds on the service's clock since when the seat has been without, or with, its
    // connection.
    std::int64_t Since = 0;
};

struct TRoom {
    std::uint64_t Id = 0; // unique for the service's run, for the board cache
    std::string Code;     // the invitation code
    TNetTerms Terms;
    std::string Date;     // the records' date, the same at both ends
    TPhase Phase = TPhase::Waiting;
    std::vector<std::int32_t> Moves; // points, NoPoint for a pass
    std::vector<std::int32_t> Dead;  // while counting, and at the end of a counted game
    std::int32_t MarksVersion = 0;
    std::array<bool, 2> Agreed{};
    TStone UndoBy = TStone::Empty;
    std::string Result, Reason;
    std::array<TSeat, 2> Seats; // Black, White
    // The connections that watch the game; they are not stored.
    std::vector<TConnection> Watchers;
    // Both players' time, a state for every move (milliseconds on the service's clock).
    TGameClock Clock;
    // Counts every change of Moves, so that a cached board knows whether it is in step.
    std::uint64_t Generation = 0;

    TSeat& SeatOf(TStone Colour) { return Seats[Colour == TStone::White ? 1 : 0]; }
    const TSeat& SeatOf(TStone Colour) const { return Seats[Colour == TStone::White ? 1 : 0]; }
    // The whole game as the Game event tells it to the player of Seat, at Now.
    TEvent GameEvent(TStone Seat, std::int64_t Now) const;
    TClockState ClockState(std::int64_t Now) const;
    // Each move's player's time left after it, as the Game event and the store give them.
    std::vector<TPlayerTime> MoveTimes() const;
    // The clock of the terms with the moves' times; nothing runs.
    void RestoreClock(const std::vector<TPlayerTime>& Times);
};

// The seat index of a colour, for Agreed.
inline std::size_t SeatIndex(TStone Colour) {
    return Colour == TStone::White ? 1 : 0;
}

// Plays the room's moves on Board, which stands at the start of a new game. False when a
// move is refused (a damaged store); the board then stands where it stopped.
bool ReplayMoves(TBoard& Board, const std::vector<std::int32_t>& Moves);

class TBoardCache {
public:
    explicit TBoardCache(std::size_t Capacity) : Capacity(Capacity < 1 ? 1 : Capacity) {}
    // The room's board standing after its moves, in step with Room.Generation: the cached one,
    // or one built (or reused from a room of the same shape) and replayed. Null when the
    // moves do not replay.
    TBoard* BoardOf(const TRoom& Room);
    // The caller changed Room's moves and played the change on its board.
    void InStep(const TRoom& Room);
    // The board no longer stands after the room's moves (a count took stones off).
    void Forget(const TRoom& Room);
    std::size_t Size() const { return Entries.size(); }

private:
    struct TEntry {
        std::uint64_t Room = 0, Generation = 0;
        TNetTerms Terms;
        std::unique_ptr<TBoard> Board;
    };
    std::size_t Capacity;
    std::list<TEntry> Entries; // most recently used first
};
