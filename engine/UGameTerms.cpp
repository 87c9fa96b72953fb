/*
 * Builds the preset terms for a game, checks terms that may come from outside, and words them for
 * display. The two error checks return an empty string for acceptable terms and otherwise one
 * sentence about the first problem found. The text functions check nothing themselves, so terms
 * should pass TermsError first. No function keeps state between calls.
 */
#include "engine/UGameTerms.h"

#include <cmath>

// Returns the defaults in TGameTerms' own declaration, which AreaTerms also starts from, so
// changing a default there changes the presets too.
TGameTerms VeltaneTerms() {
    return {};
}

TGameTerms AreaTerms() {
    TGameTerms terms;
    terms.Komi = 7.5;
    terms.Count = TCountRule::Area;
    terms.Repetition = TRepetitionRule::Superko;
    return terms;
}

TGameTerms TorusTournamentTerms() {
    TGameTerms terms = AreaTerms();
    terms.Komi = 3.5;
    // Filled by position: reordering TClockTerms' fields would change this clock.
    terms.Clock = {TClockKind::Fischer, 5 * 60, 0, 0, 10};
    return terms;
}

// Doubling is exact in binary floating point, so the comparison needs no tolerance: 7.5 gives 15
// and passes, 7.3 gives 14.6 and fails.
bool ValidKomi(double Komi) {
    return std::isfinite(Komi) && std::abs(Komi) <= MaxKomi && Komi * 2 == std::round(Komi * 2);
}

// Checks only the fields that the clock's kind uses; with None, even out-of-range times are
// accepted.
std::string ClockError(const TClockTerms& Clock) {
    if (Clock.Kind == TClockKind::None)
        return {};
    if (Clock.MainSeconds < 0 || Clock.MainSeconds > MaxMainSeconds)
        return "The main time must be from 0:00 to " + ClockText(MaxMainSeconds) + ".";
    switch (Clock.Kind) {
    case TClockKind::Absolute:
        if (Clock.MainSeconds == 0)
            return "A clock of absolute time needs a main time.";
        break;
    case TClockKind::ByoYomi:
        // No test for a zero main time here, unlike the other kinds: byo-yomi may start straight
        // in its periods.
        if (Clock.Periods < 1 || Clock.Periods > MaxPeriods)
            return "Byo-yomi needs from 1 to " + std::to_string(MaxPeriods) + " periods.";
        if (Clock.PeriodSeconds < 1 || Clock.PeriodSeconds > MaxPeriodSeconds)
            return "A byo-yomi period must last from 1 to " + std::to_string(MaxPeriodSeconds) +
                   " seconds.";
        break;
    case TClockKind::Fischer:
        if (Clock.MainSeconds == 0)
            return "A Fischer clock needs a main time.";
        if (Clock.IncrementSeconds < 1 || Clock.IncrementSeconds > MaxIncrementSeconds)
            return "The increment must be from 1 to " + std::to_string(MaxIncrementSeconds) +
                   " seconds.";
        break;
    case TClockKind::None:
        break;
    }
    return {};
}

// The komi and handicap limits are written out in the messages, so they must change together with
// the constants.
std::string TermsError(const TGameTerms& Terms) {
    if (!ValidKomi(Terms.Komi))
        return "Komi must be a multiple of 0.5 from -100 to 100.";
    if (Terms.Handicap != 0 && (Terms.Handicap < MinHandicap || Terms.Handicap > MaxHandicap))
        return "A handicap is from 2 to 9 stones (0 for none).";
    return ClockError(Terms.Clock);
}

std::string KomiText(double Komi) {
    const auto halves = static_cast<long long>(std::llround(Komi * 2));
    // Division truncates toward zero: -3.5 is -7 halves, giving -3 and then ".5".
    const long long whole = halves / 2;
    if (halves % 2 == 0)
        return std::to_string(whole);
    // -0.5 has no whole part to carry its sign.
    return (halves < 0 && whole == 0 ? "-0" : std::to_string(whole)) + ".5";
}

std::string ClockText(std::int64_t Seconds) {
    const auto twoDigits = [](std::int64_t N) {
        return std::string(N < 10 ? "0" : "") + std::to_string(N);
    };
    // 3725 seconds reads 1:02:05 and 300 reads 5:00; only fields after the first are padded.
    const std::int64_t hours = Seconds / 3600, minutes = Seconds / 60 % 60, seconds = Seconds % 60;
    if (hours > 0)
        return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
    return std::to_string(minutes) + ":" + twoDigits(seconds);
}

std::string ClockTermsText(const TClockTerms& Clock) {
    switch (Clock.Kind) {
    case TClockKind::None:
        return {};
    case TClockKind::Absolute:
        return ClockText(Clock.MainSeconds);
    case TClockKind::ByoYomi:
        return ClockText(Clock.MainSeconds) + " + " + std::to_string(Clock.Periods) +
               " \u00d7 " + std::to_string(Clock.PeriodSeconds) + " s";
    case TClockKind::Fischer:
        return ClockText(Clock.MainSeconds) + " + " + std::to_string(Clock.IncrementSeconds) +
               " s";
    }
    return {};
}

// Handicap and clock appear only when set, each bringing its own dot. The torus terms without
// handicap read "Area · superko · komi 3.5 · 5:00 + 10 s".
std::string TermsLine(const TGameTerms& Terms) {
    constexpr std::string_view Dot = " \u00b7 ";
    std::string line = Terms.Count == TCountRule::Area ? "Area" : "Territory";
    line += Dot;
    line += Terms.Repetition == TRepetitionRule::Superko ? "superko" : "basic ko";
    if (Terms.Handicap > 0) {
        line += Dot;
        line += (Terms.FreeHandicap ? "free handicap " : "handicap ") +
                std::to_string(Terms.Handicap);
    }
    line += Dot;
    line += "komi " + KomiText(Terms.Komi);
    if (Terms.Clock.Kind != TClockKind::None) {
        line += Dot;
        line += ClockTermsText(Terms.Clock);
    }
    return line;
}
