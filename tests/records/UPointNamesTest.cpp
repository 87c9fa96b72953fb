// The names records give the points of each shape: one per point, found back, following the
// shape's lattice or faces, and fixed to places on the board rather than to our numbering.
#include "records/UPointNames.h"
#include "ShapeGames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

class PointNames : public testing::TestWithParam<TShapeCase> {};

TEST_P(PointNames, EveryPointHasItsOwnNameAndIsFoundByIt) {
    const auto board = NewBoardOfKind(GetParam().Kind, GetParam().Size);
    const TPointNames names(*board, GetParam().Kind);
    std::set<TPointName> seen;
    for (std::int32_t p = 0; p < board->PointCount; ++p) {
        const TPointName& name = names.Of(p);
        for (std::int32_t k = 0; k < names.Coordinates(); ++k) {
            ASSERT_GE(name[static_cast<std::size_t>(k)], 1);
            ASSERT_LE(name[static_cast<std::size_t>(k)], names.Limit());
        }
        EXPECT_TRUE(seen.insert(name).second) << "point " << p;
        EXPECT_EQ(names.Find(name), p);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, PointNames, testing::ValuesIn(ShapeCases()),
                         [](const auto& Info) { return TestName(Info.param); });

// The shapes whose points stand on a lattice without joined edges: Normal, octagon, diamond
// and the faces of the cubes.
std::vector<TShapeCase> LatticeCases() {
    std::vector<TShapeCase> cases;
    for (const TShapeCase& c : ShapeCases())
        if (c.Kind == KindNormal || (c.Kind >= RectangularKinds && c.Kind != KindSphere))
            cases.push_back(c);
    return cases;
}

class LatticeNames : public testing::TestWithParam<TShapeCase> {};

// Every link is one step along a column or a row; on the cubes, every link within a face.
TEST_P(LatticeNames, LinksAreSingleStepsOfTheLattice) {
    const TKind kind = GetParam().Kind;
    const auto board = NewBoardOfKind(kind, GetParam().Size);
    const TPointNames names(*board, kind);
    const std::size_t column = names.Coordinates() - 2;
    for (std::int32_t p = 0; p < board->PointCount; ++p) {
        const TBoardPoint& point = board->Points[static_cast<std::size_t>(p)];
        for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
            const TPointName& a = names.Of(p);
            const TPointName& b = names.Of(point.Neighbours[static_cast<std::size_t>(k)]);
            if (names.Coordinates() == 3 && a[0] != b[0])
                continue; // across a cube's edge
            EXPECT_EQ(std::abs(a[column] - b[column]) + std::abs(a[column + 1] - b[column + 1]), 1)
                << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, LatticeNames, testing::ValuesIn(LatticeCases()),
                         [](const auto& Info) { return TestName(Info.param); });

// Every face, column and row names a point; on the Edge Cube the points of an edge answer to
// the name of each face they lie on.
TEST(CubeNames, EveryFaceColumnAndRowNamesAPoint) {
    for (const TKind kind : {KindFaceCube, KindEdgeCube})
        for (const std::int32_t n : {2, 5, 40}) {
            const auto board = NewBoardOfKind(kind, Sizes(19, 19, n, 5));
            const TPointNames names(*board, kind);
            std::set<std::int32_t> found;
            for (std::int32_t f = 1; f <= 6; ++f)
                for (std::int32_t c = 1; c <= n; ++c)
                    for (std::int32_t r = 1; r <= n; ++r) {
                        const std::int32_t p = names.Find({f, c, r});
                        ASSERT_GE(p, 0) << f << " " << c << " " << r;
                        found.insert(p);
                    }
            EXPECT_EQ(static_cast<std::int32_t>(found.size()), board->PointCount);
            EXPECT_EQ(names.Find({7, 1, 1}), -1);
            EXPECT_EQ(names.Find({1, n + 1, 1}), -1);
        }
}

// Face 1 is the top (+z), its columns running along +y and its rows along +x; face 2 is +x,
// columns along +z, rows along +y.
TEST(CubeNames, FacesColumnsAndRowsLieWhereTheFormatSays) {
    const auto board = NewBoardOfKind(KindFaceCube, Sizes(19, 19, 5, 5));
    const TPointNames names(*board, KindFaceCube);
    const auto at = [&](std::int32_t F, std::int32_t C, std::int32_t R) {
        return board->Points[static_cast<std::size_t>(names.Find({F, C, R}))].Location;
    };
    EXPECT_GT(at(1, 1, 1).z, 0.5);
    EXPECT_LT(at(1, 1, 1).y, 0);
    EXPECT_LT(at(1, 1, 1).x, 0);
    EXPECT_GT(at(1, 5, 1).y, 0);
    EXPECT_GT(at(1, 1, 5).x, 0);
    EXPECT_GT(at(2, 3, 3).x, 0.9);
    EXPECT_GT(at(2, 5, 1).z, 0);
    EXPECT_LT(at(2, 5, 1).y, 0);
    EXPECT_LT(at(6, 3, 3).z, -0.9);
}

// Eight rings from the top, of 5, 10, 10, 5, 5, 10, 10 and 5 points; in each, places count
// anticlockwise seen from above, from the x axis.
TEST(SphereNames, RingsFromTheTopAndPlacesRoundTheAxis) {
    const auto board = NewBoardOfKind(KindSphere, TBoardSize{});
    const TPointNames names(*board, KindSphere);
    const std::array<std::int32_t, 8> sizes{5, 10, 10, 5, 5, 10, 10, 5};
    double above = 2;
    for (std::int32_t ring = 1; ring <= 8; ++ring) {
        const auto size = sizes[static_cast<std::size_t>(ring - 1)];
        EXPECT_EQ(names.Find({ring, size + 1, 0}), -1);
        double before = -1;
        for (std::int32_t place = 1; place <= size; ++place) {
            const std::int32_t p = names.Find({ring, place, 0});
            ASSERT_GE(p, 0);
            const TVector3& at = board->Points[static_cast<std::size_t>(p)].Location;
            EXPECT_LT(at.z, above);
            double angle = std::atan2(at.y, at.x) * 180 / std::numbers::pi;
            if (angle < -0.5)
                angle += 360;
            EXPECT_GT(angle, before);
            before = angle;
        }
        above = board->Points[static_cast<std::size_t>(names.Find({ring, 1, 0}))].Location.z;
    }
    const TVector3& first = board->Points[static_cast<std::size_t>(names.Find({1, 1, 0}))].Location;
    EXPECT_NEAR(std::atan2(first.y, first.x) * 180 / std::numbers::pi, 36, 0.01);
    EXPECT_NEAR(first.z, 0.9246, 0.001);
}

// The octagon's columns count from the left and its rows from the top of the square it is cut
// from; the diamond's are the octagon's before the turn: column 1 is the upper left corner,
// row 1 the lower left.
TEST(LatticeNames, OctagonAndDiamondCountFromTheirSquare) {
    const auto octagon = NewBoardOfKind(KindOctagon, Sizes(9, 19, 6, 2));
    const TPointNames octagonNames(*octagon, KindOctagon);
    EXPECT_EQ(octagonNames.Find({1, 1, 0}), -1);
    EXPECT_EQ(octagonNames.Find({1, 2, 0}), -1);
    EXPECT_EQ(octagonNames.Find({8, 9, 0}), -1);
    const auto place = [](const TBoard& Board, const TPointNames& Names, std::int32_t C,
                          std::int32_t R) {
        const std::int32_t p = Names.Find({C, R, 0});
        EXPECT_GE(p, 0) << C << " " << R;
        return p < 0 ? TVector3{} : Board.Points[static_cast<std::size_t>(p)].Location;
    };
    EXPECT_LT(place(*octagon, octagonNames, 1, 3).x, place(*octagon, octagonNames, 2, 3).x);
    EXPECT_LT(place(*octagon, octagonNames, 3, 1).y, place(*octagon, octagonNames, 3, 2).y);
    place(*octagon, octagonNames, 2, 2);

    const auto diamond = NewBoardOfKind(KindDiamond, Sizes(9, 19, 6, 5));
    const TPointNames diamondNames(*diamond, KindDiamond);
    EXPECT_EQ(diamondNames.Find({1, 4, 0}), -1);
    const TVector3 upperLeft = place(*diamond, diamondNames, 1, 5);
    const TVector3 lowerLeft = place(*diamond, diamondNames, 5, 1);
    EXPECT_LT(upperLeft.x, -0.5);
    EXPECT_LT(upperLeft.y, -0.5); // layout V grows downwards
    EXPECT_LT(lowerLeft.x, -0.5);
    EXPECT_GT(lowerLeft.y, 0.5);
}

} // namespace
