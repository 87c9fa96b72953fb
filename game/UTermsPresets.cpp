#include "game/UTermsPresets.h"

const std::array<TTermsPreset, 3>& TermsPresets() {
    static const std::array<TTermsPreset, 3> presets{{
        {"Veltane", VeltaneTerms(), false, KindNormal, {}},
        {"Area", AreaTerms(), false, KindNormal, {}},
        {"Toroidal tournament", TorusTournamentTerms(), true, KindTorus, {13, 13, 6, 5}},
    }};
    return presets;
}

const TTermsPreset* PresetOf(const TGameTerms& Terms) {
    for (const TTermsPreset& preset : TermsPresets())
        if (preset.Terms == Terms)
            return &preset;
    return nullptr;
}
