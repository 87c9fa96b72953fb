/*
 * Builds cube boards and link curves the slow, plain way, as a yardstick for the fast versions.
 * Both Build methods call TCube::Build directly, set Step, place the face points, link the close
 * ones, then warp and normalize; the edge cube also merges coincident points before it links.
 * Pairs are visited with i rising and j rising within it, and that order settles the point
 * numbering and the order of the links.
 */
#include "AllPairs.h"

#include <cmath>
#include <numbers>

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
                // Nearness is judged against i alone, so chains do not collapse: of points at 0,
                // 0.0007 and 0.0014, the second goes, the third moves into its slot and stays,
                // being 0.0014 from the first.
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
    // Merging moves whole records to other indices without mending links, so it must come before
    // linking.
    AllPairsMergeCoincidentPoints(*this);
    AllPairsLinkByDistance(*this, Step);
    WarpFacePoints();
    NormalizePoints();
    Description += ", sharing edges.";
}

std::vector<TPoint> PlainLinkCurve(const TBoard& Board, int Width, int Height, std::int32_t A,
                                   std::int32_t B) {
    const TBoardPoint& a = Board.Points[static_cast<std::size_t>(A)];
    const TBoardPoint& b = Board.Points[static_cast<std::size_t>(B)];
    const double d = Board.ScreenDistance(A, B);
    // Truncating the difference rounds d / 5 up while d is at most 5000: d = 12 gives 1000 - 997 =
    // 3 steps. A distance of 0 gives no steps and an empty curve.
    const int n = 1000 - static_cast<int>(std::trunc(1000 - d / 5));
    const double ax = a.ScreenX - Width * 0.5, ay = a.ScreenY - Height * 0.5;
    const double bx = b.ScreenX - Width * 0.5, by = b.ScreenY - Height * 0.5;
    const double ra = std::sqrt(ax * ax + ay * ay), rb = std::sqrt(bx * bx + by * by);
    const double ta = std::atan2(ay, ax), tb = std::atan2(by, bx);
    double dt = tb - ta;
    // Takes the shorter way round the centre: from angle 3 to -3, dt = -6 becomes about 0.28.
    if (dt > std::numbers::pi)
        dt -= 2 * std::numbers::pi;
    if (dt < -std::numbers::pi)
        dt += 2 * std::numbers::pi;
    const auto fourth = [](double x) { return (x * x) * (x * x); };
    // The weight of the arc against the straight line. On an 800 x 800 image, radii of 400 give
    // 1000 / 1032, nearly all arc, and radii of 100 give 1000 / 9192, nearly straight. An end at
    // the centre has no angle and would divide by zero, so it gets a straight line.
    const double k =
        ra == 0 || rb == 0 ? 0 : 1000 / (1000 + fourth(Width / ra) + fourth(Height / rb));
    std::vector<TPoint> curve;
    for (int s = 0; n > 0 && s <= n; ++s) {
        const double t = static_cast<double>(s) / n;
        const double rho = ra + (rb - ra) * t, phi = ta + dt * t;
        const double lx = ax + (bx - ax) * t, ly = ay + (by - ay) * t;
        curve.push_back({Round(k * rho * std::cos(phi) + (1 - k) * lx + Width * 0.5),
                         Round(k * rho * std::sin(phi) + (1 - k) * ly + Height * 0.5)});
    }
    return curve;
}
