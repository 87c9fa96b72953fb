/*
 * Tabulates what the form shows for each kind of board. A kind's number is its row, so the rows
 * must keep the order of TKind.
 */
#include "window/UKindControls.h"

const std::array<TKindControls, KindCount> KindControls = {{
    {"Normal", true, true, false, false},
    {"Cylinder", true, true, true, false},
    {"Torus", true, true, true, true},
    {"M\xc3\xb6"
     "bius",
     true, true, true, false},
    {"Klein", true, true, true, true},
    {"Diamond", true, false, false, false},
    {"Octagon", true, true, false, false},
    {"Face Cube", true, false, true, true},
    {"Edge Cube", true, false, true, true},
    {"Sphere", false, false, true, true},
}};

// No range check: Kind must be below KindCount.
const TKindControls& ControlsOf(TKind Kind) {
    return KindControls[static_cast<std::size_t>(Kind)];
}
