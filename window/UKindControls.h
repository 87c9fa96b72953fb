#pragma once
// What the form shows for each kind of board: the item's text in the geometry choice, the two
// labels beside the size fields and the two scroll bars. The fields shown are the sizes the
// kind has (TGeometry).

#include "shapes/UKinds.h"

#include <array>

struct TKindControls {
    const char* Caption; // UTF-8
    bool MainLabel, AuxLabel, Horizontal, Vertical;
};
extern const std::array<TKindControls, KindCount> KindControls;

const TKindControls& ControlsOf(TKind Kind);
