/*
 * Builds cube boards of both kinds, with and without points on the edges, and checks the bodies
 * that result. The tests read points and links straight from the board NewBoard returns. ShapeOf
 * and ExpectSoundBody turn a body into counts and link rules that can be checked for many sizes,
 * while MergedLetters overwrites the points of a small board to try MergeCoincidentPoints on its
 * own. The tests share no board.
 */
#include "solid/UCube.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>

namespace {

struct TShape {
    std::int32_t Points = 0, Links = 0;
    std::map<std::int32_t, std::int32_t> Degrees; // neighbour count -> points with it
};

TShape ShapeOf(const TBoard& Board) {
    TShape shape;
    shape.Points = Board.PointCount;
    for (std::int32_t i = 0; i < Board.PointCount; ++i) {
        const std::int32_t degree = Board.Points[static_cast<std::size_t>(i)].NeighbourCount;
        shape.Links += degree;
        ++shape.Degrees[degree];
    }
    // A link stands in the lists of both its ends and was counted twice: 8 corners with 3
    // neighbours give 24, so 12 links.
    shape.Links /= 2;
    return shape;
}

TEST(CubeBoards, PointAndLinkCountsAndDegrees) {
    struct Case {
        bool SharingEdges;
        std::int32_t N, Points, Links;
        std::map<std::int32_t, std::int32_t> Degrees;
    };
    // Without shared edges there are 6 * N * N points: for N = 3, 54 points and 54 * 4 / 2 = 108
    // links. Sharing them leaves 8 corners with three neighbours and 18 points with four: (24 +
    // 72) / 2 = 48 links.
    const Case cases[] = {
        {false, 2, 24, 48, {{4, 24}}},
        {false, 3, 54, 108, {{4, 54}}},
        {false, 6, 216, 432, {{4, 216}}},
        {false, 40, 9600, 19200, {{4, 9600}}},
        {true, 2, 8, 12, {{3, 8}}},
        {true, 3, 26, 48, {{3, 8}, {4, 18}}},
        {true, 6, 152, 300, {{3, 8}, {4, 144}}},
        {true, 40, 9128, 18252, {{3, 8}, {4, 9120}}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TCube> board = c.SharingEdges
                                                 ? std::unique_ptr<TCube>(NewBoard<TEdgeCube>(c.N))
                                                 : std::unique_ptr<TCube>(NewBoard<TFaceCube>(c.N));
        const TShape shape = ShapeOf(*board);
        EXPECT_EQ(shape.Points, c.Points) << c.SharingEdges << " " << c.N;
        EXPECT_EQ(shape.Links, c.Links) << c.SharingEdges << " " << c.N;
        EXPECT_EQ(shape.Degrees, c.Degrees) << c.SharingEdges << " " << c.N;
    }
}

// Neighbours linked both ways, never to itself, never twice, at most four; every point on
// the unit sphere.
void ExpectSoundBody(const TBoard& Board, std::int32_t N) {
    for (std::int32_t i = 0; i < Board.PointCount; ++i) {
        const TBoardPoint& p = Board.Points[static_cast<std::size_t>(i)];
        // Fatal, because the loop below indexes Neighbours up to this count. It leaves only this
        // helper; the calling test goes on.
        ASSERT_LE(p.NeighbourCount, MaxNeighbours) << N << " " << i;
        EXPECT_NEAR(VecDistance(p.Location, Vector(0, 0, 0)), 1, 1e-12);
        for (std::int32_t k = 0; k < p.NeighbourCount; ++k) {
            const std::int32_t n = p.Neighbours[static_cast<std::size_t>(k)];
            EXPECT_NE(n, i);
            if (k > 0) { // links are made in pair order
                // Strictly rising numbers also rule out the same neighbour twice.
                EXPECT_LT(p.Neighbours[static_cast<std::size_t>(k - 1)], n);
            }
            const TBoardPoint& q = Board.Points[static_cast<std::size_t>(n)];
            EXPECT_EQ(std::count(q.Neighbours.begin(), q.Neighbours.begin() + q.NeighbourCount, i),
                      1);
        }
    }
}

TEST(CubeBoards, EverySizeBuildsSoundly) {
    for (std::int32_t n = 2; n <= 40; ++n) {
        const auto face = NewBoard<TFaceCube>(n);
        EXPECT_EQ(face->PointCount, 6 * n * n);
        EXPECT_EQ(ShapeOf(*face).Links, 12 * n * n);
        ExpectSoundBody(*face, n);
        const auto edge = NewBoard<TEdgeCube>(n);
        // Six full faces count the n - 2 inner points of each of the 12 edges twice and the 8
        // corners three times. Taking off 12 * (n - 2) + 16 leaves this formula: 54 - 12 - 16 = 26
        // for n = 3.
        EXPECT_EQ(edge->PointCount, 6 * n * n - 12 * n + 8);
        // A face has 2 * n * (n - 1) links, and the n - 1 links along each of the 12 edges belong
        // to two faces: 72 - 24 = 48 for n = 3.
        EXPECT_EQ(ShapeOf(*edge).Links, 12 * (n - 1) * (n - 1));
        ExpectSoundBody(*edge, n);
    }
}

TEST(CubeBoards, Descriptions) {
    EXPECT_EQ(NewBoard<TFaceCube>(6)->Description, "Cube, each face 6 by 6, not sharing edges.");
    EXPECT_EQ(NewBoard<TEdgeCube>(6)->Description, "Cube, each face 6 by 6, sharing edges.");
    EXPECT_EQ(NewBoard<TEdgeCube>(13)->Description, "Cube, each face 13 by 13, sharing edges.");
}

TEST(CubeBoards, StepsAndFaceTable) {
    const auto face = NewBoard<TFaceCube>(5);
    // A face is 2 wide and holds four gaps plus a margin of Step / sqrt(2) at either end. With
    // that margin the way across an edge, margin * sqrt(2), is one Step as well.
    EXPECT_DOUBLE_EQ(face->Step, 2 / (4 + std::sqrt(2.0)));
    EXPECT_EQ(face->FaceSize, 5);
    const auto edge = NewBoard<TEdgeCube>(5);
    // Here the outer points lie on the edges, so four gaps fill the whole width: 2 / 4.
    EXPECT_EQ(edge->Step, 0.5);
    EXPECT_EQ(edge->Faces[0].Origin, Vector(0, 0, 1));
    EXPECT_EQ(edge->Faces[2].Axis2, Vector(-1, 0, 0));
    EXPECT_EQ(edge->Faces[5].Axis1, Vector(0, -1, 0));
    for (const TCubeFace& f : edge->Faces) { // Origin, Axis1 and Axis2 are a frame
        EXPECT_EQ(VecDot(f.Origin, f.Axis1), 0);
        EXPECT_EQ(VecDot(f.Origin, f.Axis2), 0);
        EXPECT_EQ(VecDot(f.Axis1, f.Axis2), 0);
    }
}

TEST(CubeBoards, SizesOutsideTheRangeBuildTheNearestBoard) {
    EXPECT_EQ(NewBoard<TEdgeCube>(1)->PointCount, 8);
    EXPECT_EQ(NewBoard<TFaceCube>(-3)->FaceSize, 2);
    const auto large = NewBoard<TFaceCube>(41);
    EXPECT_EQ(large->FaceSize, 40);
    EXPECT_EQ(large->PointCount, 9600);
}

TEST(CubeBoards, SmallestEdgeCubeIsTheCubesCorners) {
    const auto board = NewBoard<TEdgeCube>(2);
    const double c = 1 / std::sqrt(3.0);
    for (std::int32_t i = 0; i < board->PointCount; ++i) {
        const TVector3& p = board->Points[static_cast<std::size_t>(i)].Location;
        EXPECT_NEAR(std::fabs(p.x), c, 1e-15);
        EXPECT_NEAR(std::fabs(p.y), c, 1e-15);
        EXPECT_NEAR(std::fabs(p.z), c, 1e-15);
        for (std::int32_t k = 0; k < 3; ++k) { // linked along the cube's edges: one sign differs
            const TVector3& q =
                board
                    ->Points[static_cast<std::size_t>(board->Points[static_cast<std::size_t>(i)]
                                                          .Neighbours[static_cast<std::size_t>(k)])]
                    .Location;
            // A product is negative where the two signs differ. The ends of a face diagonal would
            // give 2, those of a space diagonal 3.
            EXPECT_EQ((p.x * q.x < 0) + (p.y * q.y < 0) + (p.z * q.z < 0), 1);
        }
    }
}

TEST(CubeBoards, SmallestFaceCubeJoinsCornerPointsInTriangles) {
    const auto board = NewBoard<TFaceCube>(2);
    const auto linked = [&](std::int32_t a, std::int32_t b) {
        const TBoardPoint& p = board->Points[static_cast<std::size_t>(a)];
        return std::count(p.Neighbours.begin(), p.Neighbours.begin() + p.NeighbourCount, b) == 1;
    };
    std::int32_t triangles = 0;
    for (std::int32_t a = 0; a < board->PointCount; ++a)
        for (std::int32_t b = a + 1; b < board->PointCount; ++b)
            for (std::int32_t c = b + 1; c < board->PointCount; ++c)
                triangles += linked(a, b) && linked(b, c) && linked(a, c);
    EXPECT_EQ(triangles, 8); // one at each corner of the cube
}

// Points as letters: equal letters lie within 0.001 of each other, others far apart.
std::string MergedLetters(const std::string& Letters) {
    auto board = NewBoard<TEdgeCube>(2);
    board->SetPointCount(static_cast<std::int32_t>(Letters.size()));
    // The letter sets x, and odd places are shifted by 0.0004 in y, so equal letters at an even
    // and an odd place are close without being identical. Rounding x gives the letter back.
    for (std::size_t i = 0; i < Letters.size(); ++i)
        board->Points[i].Location =
            Vector(Letters[i] - 'A', 0.0004 * static_cast<double>(i % 2), 0);
    board->MergeCoincidentPoints();
    std::string result;
    for (std::int32_t i = 0; i < board->PointCount; ++i)
        result +=
            static_cast<char>('A' + Round(board->Points[static_cast<std::size_t>(i)].Location.x));
    return result;
}

TEST(CubeBoards, MergeMovesTheLastPointIntoEachGap) {
    struct Case {
        std::string Before, After;
    };
    const Case cases[] = {
        {"ABACD", "ABDC"},                  // D fills the gap of the second A
        {"ABACA", "ABC"},                   // the last A moves in, is tested next and goes too
        {"AAAA", "A"},     {"AAXY", "AYX"}, // the order changes: Y takes the second A's number
        {"ABCBA", "ABC"},  {"ABCDE", "ABCDE"}, {"", ""}, {"BB", "B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergedLetters(c.Before), c.After) << c.Before;
}

TEST(CubeBoards, NoTwoPointsCoincide) {
    // The bound of 0.1 suits small sizes only, since neighbours get closer as n grows: along the
    // middle of a face about (pi / 2) / 8 = 0.196 for n = 9, but 0.04 for n = 40.
    for (std::int32_t n = 2; n <= 9; ++n) {
        const auto board = NewBoard<TEdgeCube>(n);
        for (std::int32_t i = 0; i < board->PointCount; ++i)
            for (std::int32_t j = i + 1; j < board->PointCount; ++j)
                ASSERT_GT(board->Distance3D(i, j), 0.1) << n << ": " << i << " " << j;
    }
}

TEST(CubeBoards, WarpMakesEqualAnglesAlongAFace) {
    // The middle row of face 1 of a 5 by 5 Edge Cube: points 10 to 14, from one edge to the other.
    const auto board = NewBoard<TEdgeCube>(5);
    for (std::int32_t b = 0; b < 5; ++b) {
        const TVector3& p = board->Points[static_cast<std::size_t>(10 + b)].Location;
        EXPECT_NEAR(p.x, 0, 1e-15);
        // The face spans a quarter turn, from -45 to 45 degrees, in four steps of 22.5. Equal
        // steps on the flat face would put b = 3 at atan(0.5), about 26.6 degrees.
        EXPECT_NEAR(std::atan2(p.y, p.z), std::numbers::pi / 8 * (b - 2), 1e-14) << b;
    }
}

TEST(CubeBoards, OddFaceCentreIsDrawnAtTheImageCentre) {
    const auto board = NewBoard<TFaceCube>(5);
    board->NewGame(TStone::Black);
    // Points of a face are numbered row by row, so 2 * 5 + 2 = 12 is the middle one.
    EXPECT_EQ(board->Points[12].Location, Vector(0, 0, 1));
    TRecordingImage image(321, 240);
    board->Draw(image, false, false, false);
    EXPECT_EQ(board->Points[12].ScreenX, 160);
    EXPECT_EQ(board->Points[12].ScreenY, 120);
}

} // namespace
