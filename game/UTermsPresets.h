#pragma once
// The terms players pick in one choice: Veltane's own, area counting, and the terms of the
// toroidal tournaments, which also name their board.

#include "engine/UGameTerms.h"
#include "shapes/UKinds.h"

#include <array>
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
