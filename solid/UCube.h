#pragma once
// The cube boards: an n by n grid on each face of the cube, linked on the flat cube, then
// evened out so that grid steps become equal angles, and put on the unit sphere.
// TFaceCube keeps the six grids apart; TEdgeCube shares the points on the cube's edges.

#include "solid/USphere.h"

#include <array>
#include <cstdint>

// One face of the cube spanning -1..1: its centre and two unit vectors lying in it.
struct TCubeFace {
    TVector3 Origin, Axis1, Axis2;
};

// The sizes the cube boards accept; 40 is the largest whose points fit in MaxPoints.
constexpr std::int32_t MinFaceSize = 2;
constexpr std::int32_t MaxFaceSize = 40;

class TCube : public TSphere {
public:
    std::array<TCubeFace, 6> Faces{}; // face f at Faces[f - 1]
    double Step = 0;                  // distance of neighbouring grid points, in cube units
    std::int32_t FaceSize = 0;        // points along one side of a face

    // Stores the size; a size outside MinFaceSize..MaxFaceSize is brought to the nearer end,
    // so that every board built fits its points and has a step.
    explicit TCube(std::int32_t N);

    // Fills the face table and starts the description.
    void Build() override;

    void BuildFaces();
    // Lays the six grids, face by face, row a by column b (b innermost), centred on each
    // face's Origin, Step apart; sets PointCount to 6 n².
    void PlaceFacePoints();
    // Removes every point lying within 0.001 of an earlier one. The last point moves into
    // each gap and is tested next, so numbering follows a test of every pair in order.
    void MergeCoincidentPoints();
    // Moves each point within its face so that equal grid steps become equal angles seen
    // from the centre of the cube.
    void WarpFacePoints();
};

class TFaceCube : public TCube {
public:
    explicit TFaceCube(std::int32_t N) : TCube(N) {}
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    void Build() override;
};

class TEdgeCube : public TCube {
public:
    explicit TEdgeCube(std::int32_t N) : TCube(N) {}
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    void Build() override;
};
