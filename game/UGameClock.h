#pragma once
// TGameClock: the two players' clocks of a timed game. Time comes from the caller, in
// milliseconds of a monotonic clock (MonotonicMilliseconds in the window, a fake in tests),
// so the clock never reads the time itself. The clock keeps its state for every step of the
// board's history: undo and redo return both players' time to what it was when that
// position was reached, as players expect of taking a move back.

#include "engine/UBasic.h"
#include "engine/UGameTerms.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Milliseconds since an arbitrary start, from std::chrono::steady_clock.
std::int64_t MonotonicMilliseconds();

// What one player's clock shows now.
struct TClockReading {
    std::int64_t Main = 0;      // milliseconds of main time left
    bool InPeriods = false;     // main time is over, byo-yomi has begun
    std::int32_t Periods = 0;   // byo-yomi periods left, the running one included
    std::int64_t Period = 0;    // milliseconds left of the running period
    bool Expired = false;       // the player has lost on time
    bool Running = false;
};

class TGameClock {
public:
    // A game without a clock.
    TGameClock() = default;
    explicit TGameClock(const TClockTerms& Terms) { NewGame(Terms); }

    // Both players get their full time; nothing runs; one step (the first position) is kept.
    void NewGame(const TClockTerms& Terms);
    const TClockTerms& Terms() const { return ClockTerms; }
    bool Timed() const { return ClockTerms.Kind != TClockKind::None; }

    // Side's time runs from Now (the other's stops); Empty stops both.
    void Run(TStone Side, std::int64_t Now);
    TStone Running() const { return RunningSide; }

    // The running player has made the move that reached history step Step: its time is
    // charged, a period or increment applied, the state kept for Step (later steps dropped)
    // and the opponent's time runs. False, with nothing changed, when the player had already
    // lost on time (see Expired). Without a running side only the state is kept.
    bool Moved(std::int32_t Step, std::int64_t Now);
    // Undo or redo to Step: both players' time as it was kept for Step, and Side's runs from
    // Now (Empty for none). Requires Step to have been kept.
    void GoTo(std::int32_t Step, TStone Side, std::int64_t Now);
    // The player whose time ran out by Now, or Empty. Always Empty without a clock.
    TStone Expired(std::int64_t Now) const;

    TClockReading Reading(TStone Side, std::int64_t Now) const;
    // The clock face at a glance: "4:32", under ten seconds "9.4", in byo-yomi "0:27 (3)"
    // with the periods left; "0:00" once expired.
    std::string Text(TStone Side, std::int64_t Now) const;
    // The time each player had when step Step was reached, for the record's time left.
    const TPlayerTime& TimeAt(std::int32_t Step, TStone Side) const;
    std::int32_t KeptSteps() const { return static_cast<std::int32_t>(Steps.size()); }
    // Replaces the state kept for Step (a record's time left); steps missing before it copy
    // the last one kept. Time is taken by value: it may be TimeAt's, which the growth moves.
    void SetTimeAt(std::int32_t Step, TStone Side, TPlayerTime Time);

    // Side's time at the start of the running turn, or now for a stopped clock, and when the
    // running turn began: what another program needs to show this clock (Follow).
    TPlayerTime Left(TStone Side) const { return Current[Slot(Side)]; }
    std::int64_t TurnSince() const { return Since; }
    // Shows a clock another program runs (a network game's service): both players' Times at
    // the start of Side's turn, which began at Since on this clock, kept for Step (later steps
    // dropped). Side Empty: both stopped.
    void Follow(std::int32_t Step, const std::array<TPlayerTime, 2>& Times, TStone Side,
                std::int64_t Since);

private:
    using TBoth = std::array<TPlayerTime, 2>;
    static std::size_t Slot(TStone Side) { return Side == TStone::White ? 1 : 0; }
    // Side's time after Elapsed milliseconds of thinking, and whether it ran out.
    TPlayerTime Charged(TPlayerTime Time, std::int64_t Elapsed, bool& Out) const;

    TClockTerms ClockTerms;
    std::vector<TBoth> Steps{TBoth{}};
    std::int32_t Step = 0;  // the step whose state Now stands on
    TBoth Current{};        // the state at the start of the running turn
    TStone RunningSide = TStone::Empty;
    std::int64_t Since = 0; // when the running turn began
};

// The result of a loss on time: "W+T" when Black's time ran out, "B+T" when White's did.
std::string TimeLossResult(TStone Expired);
