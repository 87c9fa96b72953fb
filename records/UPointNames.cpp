#include "records/UPointNames.h"

#include "flat/UOctagon.h"
#include "flat/URect.h"
#include "solid/UCube.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Places closer than this are one place; far below any spacing of two points.
constexpr double SamePlace = 1e-6;
constexpr double SameHeight = 1e-3;
// Places in a ring are counted from just below the x axis, so that a point on the axis is
// first whichever side of it rounding puts it.
constexpr double AngleSlack = 0.5 * std::numbers::pi / 180;

std::int32_t Rank(double Value, double Low, double High, std::int32_t Steps) {
    return static_cast<std::int32_t>(std::lround((Value - Low) / (High - Low) * Steps)) + 1;
}
} // namespace

TPointNames::TPointNames(const TBoard& Board, TKind Kind)
    : Names(static_cast<std::size_t>(Board.PointCount), TPointName{}) {
    switch (Kind) {
    case KindDiamond:
    case KindOctagon:
        NameCutSquare(Board, Kind == KindDiamond);
        break;
    case KindFaceCube:
    case KindEdgeCube:
        NameCube(Board);
        break;
    case KindSphere:
        NameSphere(Board);
        break;
    default:
        NameRectangle(Board);
    }
}

std::size_t TPointNames::Slot(const TPointName& Name) const {
    const auto side = static_cast<std::size_t>(Largest + 1);
    return (static_cast<std::size_t>(Name[0]) * side + static_cast<std::size_t>(Name[1])) * side +
           static_cast<std::size_t>(Name[2]);
}

std::int32_t TPointNames::Find(const TPointName& Name) const {
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t low = k < Count ? 1 : 0, high = k < Count ? Largest : 0;
        if (Name[static_cast<std::size_t>(k)] < low || Name[static_cast<std::size_t>(k)] > high)
            return -1;
    }
    return Points[Slot(Name)];
}

void TPointNames::Enter(const TPointName& Name, std::int32_t P) {
    std::int32_t& slot = Points[Slot(Name)];
    if (slot < 0)
        slot = P;
}

void TPointNames::NameRectangle(const TBoard& Board) {
    const TRect& rect = *LatticeOf(Board);
    Largest = std::max(rect.Columns, rect.Rows);
    Points.assign(Slot({Largest, Largest, 0}) + 1, -1);
    for (std::int32_t c = 1; c <= rect.Columns; ++c)
        for (std::int32_t r = 1; r <= rect.Rows; ++r) {
            const std::int32_t p = rect.PointIndex(c, r);
            Names[static_cast<std::size_t>(p)] = {c, r, 0};
            Enter({c, r, 0}, p);
        }
}

// The octagon's lattice positions are evenly spaced in x and y; the diamond turns them, so
// x + y and x - y are.
void TPointNames::NameCutSquare(const TBoard& Board, bool Turned) {
    // Only the octagon and the diamond, built on TOctagon, are named this way.
    const auto& octagon = static_cast<const TOctagon&>(Board);
    Largest = octagon.Width;
    Points.assign(Slot({Largest, Largest, 0}) + 1, -1);
    std::vector<std::array<double, 2>> place(Names.size());
    std::array<double, 2> low{1e9, 1e9}, high{-1e9, -1e9};
    for (std::size_t p = 0; p < place.size(); ++p) {
        const TVector3& at = Board.Points[p].Location;
        place[p] = Turned ? std::array<double, 2>{at.x + at.y, at.x - at.y}
                          : std::array<double, 2>{at.x, at.y};
        for (std::size_t k = 0; k < 2; ++k) {
            low[k] = std::min(low[k], place[p][k]);
            high[k] = std::max(high[k], place[p][k]);
        }
    }
    for (std::size_t p = 0; p < place.size(); ++p) {
        const TPointName name{Rank(place[p][0], low[0], high[0], Largest - 1),
                              Rank(place[p][1], low[1], high[1], Largest - 1), 0};
        Names[p] = name;
        Enter(name, static_cast<std::int32_t>(p));
    }
}

// A point of the cube lies on the face whose centre it is nearest; pushed back onto that face
// and unwarped, it gives the grid column and row it was laid at. Points on an edge lie on
// two or three faces: the lowest-numbered names them, and each face's name finds them.
void TPointNames::NameCube(const TBoard& Board) {
    // Only the two cubes are named this way.
    const auto& cube = static_cast<const TCube&>(Board);
    const std::int32_t n = cube.FaceSize;
    const double middle = (n + 1) / 2.0;
    Count = 3;
    IsLattice = false;
    Largest = std::max(n, 6);
    Points.assign(Slot({Largest, Largest, Largest}) + 1, -1);
    const auto gridPlace = [&](double Along) {
        const double unwarped = std::atan(Along) * 4 / std::numbers::pi;
        return static_cast<std::int32_t>(std::lround(unwarped / cube.Step + middle));
    };
    for (std::size_t p = 0; p < Names.size(); ++p) {
        const TVector3& at = Board.Points[p].Location;
        double nearest = -1e9;
        for (const TCubeFace& face : cube.Faces)
            nearest = std::max(nearest, VecDot(at, face.Origin));
        bool named = false;
        for (std::size_t f = 0; f < cube.Faces.size(); ++f) {
            const TCubeFace& face = cube.Faces[f];
            const double height = VecDot(at, face.Origin);
            if (height < nearest - SamePlace)
                continue;
            const TPointName name{static_cast<std::int32_t>(f) + 1,
                                  gridPlace(VecDot(at, face.Axis1) / height),
                                  gridPlace(VecDot(at, face.Axis2) / height)};
            if (!named)
                Names[p] = name;
            named = true;
            Enter(name, static_cast<std::int32_t>(p));
        }
    }
}

void TPointNames::NameSphere(const TBoard& Board) {
    std::vector<std::int32_t> order(Names.size());
    for (std::size_t p = 0; p < order.size(); ++p)
        order[p] = static_cast<std::int32_t>(p);
    const auto at = [&](std::int32_t P) -> const TVector3& {
        return Board.Points[static_cast<std::size_t>(P)].Location;
    };
    const auto angle = [&](std::int32_t P) {
        const double a = std::atan2(at(P).y, at(P).x) + AngleSlack;
        return a < 0 ? a + 2 * std::numbers::pi : a;
    };
    std::sort(order.begin(), order.end(),
              [&](std::int32_t A, std::int32_t B) { return at(A).z > at(B).z; });
    // Rings of equal height, each then sorted round the axis.
    std::vector<std::vector<std::int32_t>> rings;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || at(order[k - 1]).z - at(order[k]).z > SameHeight)
            rings.emplace_back();
        rings.back().push_back(order[k]);
    }
    Largest = static_cast<std::int32_t>(rings.size());
    for (auto& ring : rings) {
        std::sort(ring.begin(), ring.end(),
                  [&](std::int32_t A, std::int32_t B) { return angle(A) < angle(B); });
        Largest = std::max(Largest, static_cast<std::int32_t>(ring.size()));
    }
    Points.assign(Slot({Largest, Largest, 0}) + 1, -1);
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (std::size_t k = 0; k < rings[r].size(); ++k) {
            const TPointName name{static_cast<std::int32_t>(r) + 1,
                                  static_cast<std::int32_t>(k) + 1, 0};
            Names[static_cast<std::size_t>(rings[r][k])] = name;
            Enter(name, rings[r][k]);
        }
}
