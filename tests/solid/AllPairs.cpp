#include "AllPairs.h"

#include <cmath>

std::vector<std::pair<std::int32_t, std::int32_t>> AllPairsCloserThan(const TBoard& Board,
                                                                      double Limit) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (std::int32_t i = 0; i <= Board.PointCount - 2; ++i)
        for (std::int32_t j = i + 1; j <= Board.PointCount - 1; ++j)
            if (Board.Distance3D(i, j) < Limit)
                pairs.emplace_back(i, j);
    return pairs;
}

void AllPairsLinkByDistance(TBoard& Board, double Threshold) {
    for (std::int32_t i = 0; i <= Board.PointCount - 2; ++i)
        for (std::int32_t j = i + 1; j <= Board.PointCount - 1; ++j)
            if (Board.Distance3D(i, j) < 1.1 * Threshold)
                Board.Link(i, j);
}

void AllPairsMergeCoincidentPoints(TBoard& Board) {
    std::int32_t i = 0;
    while (i < Board.PointCount - 1) {
        std::int32_t j = i + 1;
        while (j < Board.PointCount) {
            if (Board.Distance3D(i, j) < 0.001) {
                Board.Points[static_cast<std::size_t>(j)] =
                    Board.Points[static_cast<std::size_t>(Board.PointCount - 1)];
                --Board.PointCount;
            } else {
                ++j;
            }
        }
        ++i;
    }
}

void TAllPairsFaceCube::Build() {
    TCube::Build();
    Step = 2 / ((FaceSize - 1) + std::sqrt(2.0));
    PlaceFacePoints();
    AllPairsLinkByDistance(*this, Step);
    WarpFacePoints();
    NormalizePoints();
    Description += ", not sharing edges.";
}

void TAllPairsEdgeCube::Build() {
    TCube::Build();
    Step = 2.0 / (FaceSize - 1);
    PlaceFacePoints();
    AllPairsMergeCoincidentPoints(*this);
    AllPairsLinkByDistance(*this, Step);
    WarpFacePoints();
    NormalizePoints();
    Description += ", sharing edges.";
}
