#include "solid/UCube.h"

#include "shapes/UKinds.h"

#include "solid/UPointGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {
constexpr double SamePlace = 0.001; // points closer than this are one point
constexpr double FarAway = 10000000000.0;
} // namespace

TCube::TCube(std::int32_t N) : FaceSize(std::clamp(N, MinFaceSize, MaxFaceSize)) {}

void TCube::Build() {
    TSphere::Build();
    BuildFaces();
    Description = "Cube, each face " + std::to_string(FaceSize) + " by " + std::to_string(FaceSize);
}

void TCube::BuildFaces() {
    Faces = {{
        {Vector(0, 0, 1), Vector(0, 1, 0), Vector(1, 0, 0)},
        {Vector(1, 0, 0), Vector(0, 0, 1), Vector(0, 1, 0)},
        {Vector(0, 1, 0), Vector(0, 0, 1), Vector(-1, 0, 0)},
        {Vector(-1, 0, 0), Vector(0, 0, 1), Vector(0, -1, 0)},
        {Vector(0, -1, 0), Vector(0, 0, 1), Vector(1, 0, 0)},
        {Vector(0, 0, -1), Vector(0, -1, 0), Vector(-1, 0, 0)},
    }};
}

void TCube::PlaceFacePoints() {
    const std::int32_t n = FaceSize;
    const double middle = (n + 1) / 2.0;
    SetPointCount(6 * n * n);
    std::size_t p = 0;
    for (const TCubeFace& face : Faces)
        for (std::int32_t a = 1; a <= n; ++a)
            for (std::int32_t b = 1; b <= n; ++b)
                Points[p++].Location = VecCombine3(face.Origin, face.Axis1, face.Axis2, 1,
                                                   (b - middle) * Step, (a - middle) * Step);
}

// Same result as testing every pair (i, j) in order, moving the last point into each gap
// and testing it next: for each i, only the positions holding a point near point i are
// visited, and the gaps are filled from the end in ascending order, exactly as that scan does.
void TCube::MergeCoincidentPoints() {
    const std::size_t count = static_cast<std::size_t>(std::max(PointCount, 0));
    const TPointGrid grid(*this, SamePlace); // indexed by the numbers the points start with
    std::vector<std::int32_t> holder(count); // holder[position]: starting number of the point there
    std::vector<std::int32_t> place(count);  // place[starting number]: its position now
    for (std::size_t i = 0; i < count; ++i)
        holder[i] = place[i] = static_cast<std::int32_t>(i);
    std::vector<std::int32_t> partnerOf(count, -1); // the i a point was found to coincide with
    std::vector<std::int32_t> gaps;

    for (std::int32_t i = 0; i < PointCount - 1; ++i) {
        gaps.clear();
        const TVector3& here = Points[static_cast<std::size_t>(i)].Location;
        grid.ForNear(here, [&](std::int32_t start) {
            const std::int32_t at = place[static_cast<std::size_t>(start)];
            if (at > i && at < PointCount && holder[static_cast<std::size_t>(at)] == start &&
                TPointGrid::Distance(here, Points[static_cast<std::size_t>(at)].Location) <
                    SamePlace) {
                gaps.push_back(at);
                partnerOf[static_cast<std::size_t>(start)] = i;
            }
        });
        std::sort(gaps.begin(), gaps.end());
        for (const std::int32_t gap : gaps) {
            if (gap >= PointCount) // already dropped off the end
                break;
            const std::size_t g = static_cast<std::size_t>(gap);
            do {
                const std::size_t last = static_cast<std::size_t>(PointCount - 1);
                Points[g] = Points[last];
                holder[g] = holder[last];
                place[static_cast<std::size_t>(holder[g])] = gap;
                --PointCount;
            } while (gap < PointCount && partnerOf[static_cast<std::size_t>(holder[g])] == i);
        }
    }
}

void TCube::WarpFacePoints() {
    for (std::int32_t i = 0; i < PointCount; ++i) {
        TVector3& p = Points[static_cast<std::size_t>(i)].Location;
        // On an edge or corner the lowest-numbered face wins; either face gives the same place.
        const TCubeFace* face = &Faces[0];
        double best = FarAway;
        for (const TCubeFace& f : Faces) {
            const double d = TPointGrid::Distance(f.Origin, p);
            if (d < best) {
                best = d;
                face = &f;
            }
        }
        const TVector3 w = VecCombine2(p, face->Origin, 1, -1);
        const double c1 = VecDot(w, face->Axis2), c2 = VecDot(w, face->Axis1);
        p = VecCombine3(face->Origin, face->Axis2, face->Axis1, 1,
                        std::tan(std::numbers::pi / 4 * c1), std::tan(std::numbers::pi / 4 * c2));
    }
}

void TFaceCube::Build() {
    TCube::Build();
    Step = 2 / ((FaceSize - 1) + std::sqrt(2.0));
    PlaceFacePoints();
    LinkByDistance(Step);
    WarpFacePoints();
    NormalizePoints();
    Description += ", not sharing edges.";
}

void TEdgeCube::Build() {
    TCube::Build();
    Step = 2.0 / (FaceSize - 1);
    PlaceFacePoints();
    MergeCoincidentPoints();
    LinkByDistance(Step);
    WarpFacePoints();
    NormalizePoints();
    Description += ", sharing edges.";
}

bool TFaceCube::ShapeOf(TKind& Kind, TBoardSize& Size) const {
    Kind = KindFaceCube;
    Size.Size = FaceSize;
    return true;
}

bool TEdgeCube::ShapeOf(TKind& Kind, TBoardSize& Size) const {
    Kind = KindEdgeCube;
    Size.Size = FaceSize;
    return true;
}
