/*
 * Holds the fixed list of terms presets and converts between game terms and the text fields of a
 * settings form. FieldsOf writes terms out as text; ReadTermsFields parses the text into a fresh
 * TGameTerms, has TermsError judge it and copies it out only when it passes. Whole and
 * ClockSeconds do the parsing and report bad text as -1, which the callers turn into a message or
 * pass on to the check.
 */
#include "game/UTermsPresets.h"

#include <cmath>
#include <cstdlib>

const std::array<TTermsPreset, 3>& TermsPresets() {
    static const std::array<TTermsPreset, 3> presets{{
        {"Veltane", VeltaneTerms(), false, KindNormal, {}},
        {"Area", AreaTerms(), false, KindNormal, {}},
        {"Toroidal tournament", TorusTournamentTerms(), true, KindTorus, {13, 13, 6, 5}},
    }};
    return presets;
}

const TTermsPreset* PresetOf(const TGameTerms& Terms) {
    // The list is a function-local static, so the pointer returned stays valid while the program
    // runs. Equal terms in two presets would give the earlier one.
    for (const TTermsPreset& preset : TermsPresets())
        if (preset.Terms == Terms)
            return &preset;
    return nullptr;
}

namespace {
// Whole non-negative numbers of at most seven digits, so that nothing overflows; -1 else.
std::int32_t Whole(std::string_view Text) {
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    if (Text.empty() || Text.size() > 7)
        return -1;
    std::int32_t value = 0;
    for (const char ch : Text) {
        if (ch < '0' || ch > '9')
            return -1;
        value = value * 10 + (ch - '0');
    }
    return value;
}

// "M:SS", "H:MM:SS" or whole minutes, as seconds; -1 for anything else.
std::int32_t ClockSeconds(std::string_view Text) {
    std::int32_t total = 0;
    int parts = 0;
    // Each colon moves the total up by a factor of 60: "1:30:00" goes 1, 90, 5400. Only the first
    // part may exceed 59, so "90:00" is accepted and "1:75" is not; a fourth part is refused.
    for (std::size_t from = 0;; ++parts) {
        const std::size_t colon = Text.find(':', from);
        const std::int32_t part = Whole(Text.substr(from, colon - from));
        if (part < 0 || (parts > 0 && part > 59) || parts > 2)
            return -1;
        total = total * 60 + part;
        if (colon == std::string_view::npos)
            break;
        from = colon + 1;
    }
    return parts == 0 ? total * 60 : total; // a plain number counts minutes
}
} // namespace

TTermsFields FieldsOf(const TGameTerms& Terms) {
    TTermsFields fields;
    fields.Komi = KomiText(Terms.Komi);
    fields.Handicap = std::to_string(Terms.Handicap);
    fields.Count = Terms.Count;
    fields.Repetition = Terms.Repetition;
    fields.Clock = Terms.Clock.Kind;
    // Fields the clock does not use keep the defaults of TTermsFields, so the form still shows
    // usable values if the player switches clocks.
    if (Terms.Clock.Kind != TClockKind::None) {
        fields.Main = ClockText(Terms.Clock.MainSeconds);
        if (Terms.Clock.Kind == TClockKind::ByoYomi) {
            fields.Periods = std::to_string(Terms.Clock.Periods);
            fields.PeriodSeconds = std::to_string(Terms.Clock.PeriodSeconds);
        }
        if (Terms.Clock.Kind == TClockKind::Fischer)
            fields.Increment = std::to_string(Terms.Clock.IncrementSeconds);
    }
    return fields;
}

std::string ReadTermsFields(const TTermsFields& Fields, TGameTerms& Terms) {
    TGameTerms read;
    char* end = nullptr;
    const std::string komi = Fields.Komi.substr(0, 12);
    read.Komi = komi.empty() ? NAN : std::strtod(komi.c_str(), &end);
    // The end pointer must reach the last character, so "6.5x" becomes NAN instead of 6.5.
    if (komi.empty() || end != komi.c_str() + komi.size() || Fields.Komi.size() > 12)
        read.Komi = NAN;
    read.Handicap = Whole(Fields.Handicap);
    read.Count = Fields.Count;
    read.Repetition = Fields.Repetition;
    TClockTerms& clock = read.Clock;
    clock.Kind = Fields.Clock;
    if (clock.Kind != TClockKind::None) {
        clock.MainSeconds = ClockSeconds(Fields.Main);
        if (clock.MainSeconds < 0)
            return "The main time is written as minutes and seconds (5:00), hours too (1:30:00), "
                   "or whole minutes.";
    }
    if (clock.Kind == TClockKind::ByoYomi) {
        clock.Periods = Whole(Fields.Periods);
        clock.PeriodSeconds = Whole(Fields.PeriodSeconds);
    }
    if (clock.Kind == TClockKind::Fischer)
        clock.IncrementSeconds = Whole(Fields.Increment);
    if (std::string error = TermsError(read); !error.empty())
        return error;
    Terms = read;
    return {};
}
