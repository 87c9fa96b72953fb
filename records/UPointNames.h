#pragma once
// How a game record names the points of each shape: two or three coordinates per point, each
// from 1, worked out from where the point lies rather than from our numbering of the points.
//   rectangles       column, row (the lattice of PointIndex)
//   octagon, diamond column, row of the square lattice the shape is cut from
//   cubes            face, column, row on that face's grid
//   Sphere           ring from the top, place in the ring anticlockwise from the x axis

#include "engine/UBoard.h"
#include "shapes/UKinds.h"

#include <array>
#include <cstdint>
#include <vector>

using TPointName = std::array<std::int32_t, 3>; // unused coordinates are 0

class TPointNames {
public:
    // The names of the points of Board, a board of Kind.
    TPointNames(const TBoard& Board, TKind Kind);

    // Coordinates per name: 2 or 3.
    std::int32_t Coordinates() const { return Count; }
    // Whether the shape is a lattice of columns and rows, so that a rectangle of points
    // ("ab:cd") means something on it.
    bool Lattice() const { return Count == 2 && IsLattice; }
    // The largest value a coordinate takes.
    std::int32_t Limit() const { return Largest; }

    const TPointName& Of(std::int32_t P) const { return Names[static_cast<std::size_t>(P)]; }
    // The point of that name, -1 when the shape has none. On the Edge Cube a point on an
    // edge or corner answers to the name it has on every face that holds it.
    std::int32_t Find(const TPointName& Name) const;

private:
    void NameRectangle(const TBoard& Board);
    void NameCutSquare(const TBoard& Board, bool Turned);
    void NameCube(const TBoard& Board);
    void NameSphere(const TBoard& Board);
    void Enter(const TPointName& Name, std::int32_t P);
    std::size_t Slot(const TPointName& Name) const;

    std::int32_t Count = 2;
    std::int32_t Largest = 1;
    bool IsLattice = true;
    std::vector<TPointName> Names;    // by point
    std::vector<std::int32_t> Points; // by Slot of a name; -1 for none
};
