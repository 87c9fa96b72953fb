#pragma once
// The terms players pick in one choice: Veltane's own, area counting, and the terms of the
// toroidal tournaments, which also name their board.

#include "engine/UGameTerms.h"
#include "shapes/UKinds.h"

#include <array>
#include <string>
#include <string_view>

struct TTermsPreset {
    const char* Name; // shown in the settings dialog
    TGameTerms Terms;
    // The board the preset is played on; without one the board chosen in the form stays.
    bool SetsBoard = false;
    TKind Kind = KindNormal;
    TBoardSize Size;
};

const std::array<TTermsPreset, 3>& TermsPresets();
// The preset whose terms these are, or null.
const TTermsPreset* PresetOf(const TGameTerms& Terms);

// The settings dialog's fields as the player typed them, and its three choices.
struct TTermsFields {
    std::string Komi = "6.5", Handicap = "0";
    TCountRule Count = TCountRule::Territory;
    TRepetitionRule Repetition = TRepetitionRule::Basic;
    TClockKind Clock = TClockKind::None;
    // The main time as "5:00", "1:30:00" or whole minutes ("5"); periods, seconds a period
    // and seconds of increment as whole numbers. Fields the clock does not use are not read.
    std::string Main = "10:00", Periods = "5", PeriodSeconds = "30", Increment = "10";
};
// The fields showing Terms.
TTermsFields FieldsOf(const TGameTerms& Terms);
// Reads the fields into Terms; "" when they are good, otherwise what is wrong, as a sentence
// for the player, with Terms unchanged.
std::string ReadTermsFields(const TTermsFields& Fields, TGameTerms& Terms);
