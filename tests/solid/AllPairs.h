#pragma once
// The straightforward versions of the building steps, testing every pair of points in
// order: what the fast versions must reproduce exactly.

#include "solid/UCube.h"

#include <cstdint>
#include <utility>
#include <vector>

// Every pair (i, j), i < j, with Distance3D strictly below Limit, visited i then j.
std::vector<std::pair<std::int32_t, std::int32_t>> AllPairsCloserThan(const TBoard& Board,
                                                                      double Limit);
// Links every pair closer than 1.1 * Threshold, visiting all pairs in order.
void AllPairsLinkByDistance(TBoard& Board, double Threshold);
// For each i, scans every later j; a j within 0.001 of i gets the last point's record and
// is tested again.
void AllPairsMergeCoincidentPoints(TBoard& Board);

// The cube boards built with the straightforward steps.
class TAllPairsFaceCube : public TFaceCube {
public:
    using TFaceCube::TFaceCube;
    void Build() override;
};

class TAllPairsEdgeCube : public TEdgeCube {
public:
    using TEdgeCube::TEdgeCube;
    void Build() override;
};

// The vertices of one link curve worked out step by step for every s = 0..N, as the
// pixels its LineTo calls go to.
std::vector<TPoint> PlainLinkCurve(const TBoard& Board, int Width, int Height, std::int32_t A,
                                   std::int32_t B);
