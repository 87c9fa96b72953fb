/*
 * Builds the sphere board: 20 dodecahedron vertices, each giving one point per neighbour, make its
 * 60 points. Build lays them out from the vertex table, links them by distance and only then
 * normalises them, so LinkDistance applies to the points as laid out, outside the unit sphere.
 */
#include "solid/URIDDH.h"

#include "shapes/UKinds.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {
struct TDodecahedronVertex {
    TVector3 Position;
    std::array<std::int32_t, 3> Neighbours; // vertex numbers 1 to 20, in a fixed order
};

constexpr double OuterHeight = 0.794654;
constexpr double InnerHeight = 0.187592;
constexpr std::int32_t PointsPerBody = 60;
// Each point lies 0.447 of an edge beyond its vertex: triangle and pentagon sides then come
// out nearly equal.
constexpr double Beyond = 1.447;
constexpr double Back = -0.447;
// Neighbouring points are laid out about 0.516 apart and the diagonal of a square face is about
// 0.73, so 0.6 parts the two.
constexpr double LinkDistance = 0.6;

// Steps round a ring of five numbered from 1: Next(5) is 1, Previous(1) is 5.
std::int32_t Next(std::int32_t k) {
    return k % 5 + 1;
}
std::int32_t Previous(std::int32_t k) {
    return (k + 3) % 5 + 1;
}

TVector3 OnRing(double Radius, double Angle, double Height) {
    return Vector(Radius * std::cos(Angle), Radius * std::sin(Angle), Height);
}

// Two pentagons at the poles and two zigzag rings between them, all on the unit sphere.
std::array<TDodecahedronVertex, 20> Dodecahedron() {
    const double outerRadius = std::sqrt(0.368525020284);
    const double innerRadius = std::sqrt(0.964809241536);
    std::array<TDodecahedronVertex, 20> table{};
    for (std::int32_t k = 1; k <= 5; ++k) {
        // phi runs 36 degrees ahead of psi, so each inner vertex sits midway between two of the
        // other inner ring, its neighbours.
        const double phi = (4 * k + 2) * std::numbers::pi / 10;
        const double psi = 4 * k * std::numbers::pi / 10;
        const auto at = [&](std::int32_t v) -> TDodecahedronVertex& {
            return table[static_cast<std::size_t>(v - 1)];
        };
        at(k) = {OnRing(outerRadius, phi, OuterHeight), {Next(k), Previous(k), k + 5}};
        at(k + 5) = {OnRing(innerRadius, phi, InnerHeight), {Next(k) + 10, k + 10, k}};
        at(k + 10) = {OnRing(innerRadius, psi, -InnerHeight), {k + 5, Previous(k) + 5, k + 15}};
        at(k + 15) = {OnRing(outerRadius, psi, -OuterHeight),
                      {Next(k) + 15, Previous(k) + 15, k + 10}};
    }
    return table;
}
} // namespace

void TRIDDH::Build() {
    TSphere::Build();
    SetPointCount(PointsPerBody);
    const std::array<TDodecahedronVertex, 20> table = Dodecahedron();
    std::size_t p = 0;
    // Vertex v and neighbour slot s (from 0) give point 3 * (v - 1) + s, so reordering Neighbours
    // renumbers the points.
    for (const TDodecahedronVertex& vertex : table)
        for (const std::int32_t w : vertex.Neighbours)
            Points[p++].Location = VecCombine2(
                vertex.Position, table[static_cast<std::size_t>(w - 1)].Position, Beyond, Back);
    LinkByDistance(LinkDistance);
    NormalizePoints();
    Description = "A rhombicosidodecahedran.";
}

// The size is left untouched, since this kind shows no size field.
bool TRIDDH::ShapeOf(TKind& Kind, TBoardSize&) const {
    Kind = KindSphere;
    return true;
}
