/*
 * Charges thinking time to the player whose turn runs, and brings back both players' times when
 * the board's history moves. Current holds the times at the start of the running turn and does not
 * shrink while it runs; Reading, and through it Text and Expired, works out the present from
 * Current, Since and the caller's Now. Charged does the arithmetic for these and for Run and
 * Moved, which write its result back into Current. Steps keeps one pair of times per history step:
 * Moved and Follow cut it or pad it, while GoTo only reads it, so redo still finds the later
 * steps.
 */
#include "game/UGameClock.h"

#include <algorithm>
#include <chrono>

std::int64_t MonotonicMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TGameClock::NewGame(const TClockTerms& Terms) {
    ClockTerms = Terms;
    // The cast comes before the multiplication, so the product is formed in 64 bits. Outside
    // byo-yomi the periods are 0.
    const TPlayerTime full{static_cast<std::int64_t>(Terms.MainSeconds) * 1000,
                           Terms.Kind == TClockKind::ByoYomi ? Terms.Periods : 0};
    Current = {full, full};
    Steps.assign(1, Current);
    Step = 0;
    RunningSide = TStone::Empty;
    Since = 0;
}

void TGameClock::Run(TStone Side, std::int64_t Now) {
    if (RunningSide != TStone::Empty && RunningSide != Side) {
        // The time spent so far stays spent; a stopped clock that ran out stays out.
        bool out = false;
        Current[Slot(RunningSide)] = Charged(Current[Slot(RunningSide)], Now - Since, out);
        if (out)
            Current[Slot(RunningSide)] = {0, 0};
    }
    // Running the same side again leaves Since alone, so a repeated call neither charges the turn
    // nor restarts it.
    if (RunningSide != Side)
        Since = Now;
    RunningSide = Side;
}

// Main time is used first, then whole periods. With 5000 ms of main time, three periods of 30 s
// and 70000 ms elapsed, 65000 ms fall into the periods: 65000 / 30000 = 2 are spent and one is
// left.
TPlayerTime TGameClock::Charged(TPlayerTime Time, std::int64_t Elapsed, bool& Out) const {
    Out = false;
    // A Now earlier than Since counts as no time, so it cannot add any.
    Elapsed = std::max<std::int64_t>(Elapsed, 0);
    if (Elapsed < Time.Main) {
        Time.Main -= Elapsed;
        return Time;
    }
    Elapsed -= Time.Main;
    Time.Main = 0;
    if (ClockTerms.Kind != TClockKind::ByoYomi) {
        Out = true;
        return Time;
    }
    // Each period used up in full is gone; a move within one keeps it whole.
    const std::int64_t period = static_cast<std::int64_t>(ClockTerms.PeriodSeconds) * 1000;
    const std::int64_t spent = Elapsed / period;
    // Also true when no periods are left and nothing has elapsed (0 >= 0), so a player already out
    // stays out.
    if (spent >= Time.Periods) {
        Time.Periods = 0;
        Out = true;
        return Time;
    }
    Time.Periods -= static_cast<std::int32_t>(spent);
    return Time;
}

bool TGameClock::Moved(std::int32_t NewStep, std::int64_t Now) {
    if (RunningSide != TStone::Empty) {
        bool out = false;
        // Charged into a local copy, so that returning false leaves Current and Steps as they
        // were.
        const TPlayerTime left = Charged(Current[Slot(RunningSide)], Now - Since, out);
        // Timed() is needed because Charged reports out for a game without a clock too, once its
        // main time is 0.
        if (Timed() && out)
            return false;
        Current[Slot(RunningSide)] = left;
        if (ClockTerms.Kind == TClockKind::Fischer)
            Current[Slot(RunningSide)].Main +=
                static_cast<std::int64_t>(ClockTerms.IncrementSeconds) * 1000;
        RunningSide = Opponent(RunningSide);
        Since = Now;
    }
    // Leaves exactly NewStep entries, so the push lands at index NewStep. With six steps kept and
    // NewStep 3, entries 0 to 2 stay and the new state becomes entry 3; a gap is filled with
    // copies of the last state.
    Steps.resize(static_cast<std::size_t>(std::max(NewStep, 0)), Steps.back());
    Steps.push_back(Current);
    Step = NewStep;
    return true;
}

void TGameClock::GoTo(std::int32_t NewStep, TStone Side, std::int64_t Now) {
    Step = std::clamp(NewStep, 0, KeptSteps() - 1);
    Current = Steps[static_cast<std::size_t>(Step)];
    RunningSide = Side;
    Since = Now;
}

// Black is looked at first, so Black is returned if both clocks are out.
TStone TGameClock::Expired(std::int64_t Now) const {
    if (!Timed())
        return TStone::Empty;
    for (const TStone side : {TStone::Black, TStone::White})
        if (Reading(side, Now).Expired)
            return side;
    return TStone::Empty;
}

TClockReading TGameClock::Reading(TStone Side, std::int64_t Now) const {
    TClockReading reading;
    const TPlayerTime start = Current[Slot(Side)];
    // Without the second test, Empty would read as running whenever both clocks are stopped.
    reading.Running = Side == RunningSide && Side != TStone::Empty;
    bool out = false;
    const std::int64_t elapsed = reading.Running ? Now - Since : 0;
    const TPlayerTime left = Charged(start, elapsed, out);
    // A stopped clock that ran out in an earlier turn was set to nothing left at all.
    out = out || (Timed() && start.Main == 0 &&
                  (ClockTerms.Kind != TClockKind::ByoYomi || start.Periods == 0));
    reading.Expired = Timed() && out;
    reading.Main = left.Main;
    reading.Periods = left.Periods;
    if (ClockTerms.Kind == TClockKind::ByoYomi && left.Main == 0 && !reading.Expired) {
        reading.InPeriods = true;
        const std::int64_t period = static_cast<std::int64_t>(ClockTerms.PeriodSeconds) * 1000;
        const std::int64_t intoPeriods = std::max<std::int64_t>(elapsed - start.Main, 0);
        // With start.Main 5000, elapsed 70000 and 30 s periods, 65000 % 30000 = 5000 is used, so
        // 25000 is left. On an exact boundary the full next period shows, just as Charged drops
        // the one before.
        reading.Period = period - intoPeriods % period;
    }
    return reading;
}

std::string TGameClock::Text(TStone Side, std::int64_t Now) const {
    const TClockReading reading = Reading(Side, Now);
    if (reading.Expired)
        return "0:00";
    const std::int64_t shown = reading.InPeriods ? reading.Period : reading.Main;
    std::string text;
    if (shown < 10000) {
        // Tenths, rounded down, so the face never shows time that is not there.
        text = std::to_string(shown / 1000) + "." + std::to_string(shown / 100 % 10);
    } else {
        // Rounded up to whole seconds: 31200 ms shows as 32 seconds, and 10000 ms as 10.
        text = ClockText((shown + 999) / 1000);
    }
    if (reading.InPeriods)
        text += " (" + std::to_string(reading.Periods) + ")";
    return text;
}

const TPlayerTime& TGameClock::TimeAt(std::int32_t At, TStone Side) const {
    return Steps[static_cast<std::size_t>(std::clamp(At, 0, KeptSteps() - 1))][Slot(Side)];
}

void TGameClock::SetTimeAt(std::int32_t At, TStone Side, TPlayerTime Time) {
    if (At < 0)
        return;
    const TBoth last = Steps.back();
    Steps.resize(std::max(Steps.size(), static_cast<std::size_t>(At) + 1), last);
    Steps[static_cast<std::size_t>(At)][Slot(Side)] = Time;
    // Since is not touched, so a running turn goes on counting, now against the new time.
    if (At == Step)
        Current[Slot(Side)] = Time;
}

void TGameClock::Follow(std::int32_t NewStep, const std::array<TPlayerTime, 2>& Times,
                        TStone Side, std::int64_t TurnBegan) {
    NewStep = std::max(NewStep, 0);
    const TBoth last = Steps.back();
    Steps.resize(static_cast<std::size_t>(NewStep) + 1, last);
    Steps.back() = Times;
    Step = NewStep;
    Current = Times;
    RunningSide = Side;
    Since = TurnBegan;
}

// Anything but Black gives "B+T", Empty included, so ask only once a side has expired.
std::string TimeLossResult(TStone Expired) {
    return Expired == TStone::Black ? "W+T" : "B+T";
}
