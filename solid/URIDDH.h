#pragma once
// TRIDDH: the board shown as "Sphere", the 60 vertices of a rhombicosidodecahedron, each
// with four neighbours, so that no point lies on an edge or in a corner.

#include "solid/USphere.h"

class TRIDDH : public TSphere {
public:
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    // Derives the points from a regular dodecahedron: each vertex gives three, pushed beyond
    // it away from each of its neighbours; the close pairs are linked.
    void Build() override;
};
