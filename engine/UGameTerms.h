#pragma once
// TGameTerms: the terms two players agree before a game: komi, handicap, how the game is
// counted, which repetition is refused, and the clock. The defaults are Veltane's own terms.

#include <cstdint>
#include <string>

// How the end of a game is counted.
enum class TCountRule : std::uint8_t {
    Territory, // territory and prisoners
    Area,      // stones on the board and territory
};

// Which earlier position a move may not bring back.
enum class TRepetitionRule : std::uint8_t {
    Basic,   // the position two actions back
    Superko, // any earlier position of the game (positional superko)
};

enum class TClockKind : std::uint8_t {
    None,
    Absolute, // main time for the whole game
    ByoYomi,  // main time, then Periods periods of PeriodSeconds each
    Fischer,  // main time, and IncrementSeconds more after every move
};

// The same clock for each player.
struct TClockTerms {
    TClockKind Kind = TClockKind::None;
    std::int32_t MainSeconds = 0;
    std::int32_t Periods = 0;
    std::int32_t PeriodSeconds = 0;
    std::int32_t IncrementSeconds = 0;
    friend bool operator==(const TClockTerms&, const TClockTerms&) = default;
};

// One player's time between moves.
struct TPlayerTime {
    std::int64_t Main = 0;    // milliseconds of main time left (and increments earned)
    std::int32_t Periods = 0; // byo-yomi periods left
    friend bool operator==(const TPlayerTime&, const TPlayerTime&) = default;
};

// The bounds players may agree within.
constexpr double MaxKomi = 100;
constexpr std::int32_t MinHandicap = 2, MaxHandicap = 9;
constexpr std::int32_t MaxMainSeconds = 24 * 3600;
constexpr std::int32_t MaxPeriods = 100;
constexpr std::int32_t MaxPeriodSeconds = 3600;
constexpr std::int32_t MaxIncrementSeconds = 3600;

struct TGameTerms {
    double Komi = 6.5;
    // Black's stones placed before White's first move: 0, or MinHandicap to MaxHandicap.
    std::int32_t Handicap = 0;
    // Black places the handicap stones by clicking instead of on the board's own points.
    bool FreeHandicap = false;
    TCountRule Count = TCountRule::Territory;
    TRepetitionRule Repetition = TRepetitionRule::Basic;
    TClockTerms Clock;
    friend bool operator==(const TGameTerms&, const TGameTerms&) = default;
};

// The terms of the three presets: "Veltane" (today's), "Area" and the toroidal tournaments'
// (their 13 x 13 torus is the preset's board, game/UTermsPresets.h).
TGameTerms VeltaneTerms();
TGameTerms AreaTerms();
TGameTerms TorusTournamentTerms();

// Whether the komi is a multiple of 0.5 within -MaxKomi..MaxKomi.
bool ValidKomi(double Komi);
// "" when the terms are within their bounds and fit together; otherwise what is wrong, as a
// sentence for the player.
std::string TermsError(const TGameTerms& Terms);
std::string ClockError(const TClockTerms& Clock);

// The terms in one line, as shown under the board: "Area · superko · komi 3.5 · 5:00 + 10 s".
// UTF-8.
std::string TermsLine(const TGameTerms& Terms);
// "7.5", "-3", "0.5": a komi as players write it.
std::string KomiText(double Komi);
// Whole seconds as a clock face shows them: "5:00", "1:02:03", "0:07".
std::string ClockText(std::int64_t Seconds);
// The clock terms alone: "5:00 + 10 s", "30:00 + 5 × 30 s", "10:00"; "" for none.
std::string ClockTermsText(const TClockTerms& Clock);
