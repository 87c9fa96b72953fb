// Every shape through veltane-geometry, and how its points are written as vertices.

#include "gtp/UGtp.h"
#include "gtp/UVertex.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TGtpEngine RandomEngine() {
    TGtpSettings settings;
    settings.Random = true;
    return TGtpEngine(settings);
}

// Looks at A's list only, and only at its first NeighbourCount entries, since the array may have
// room for more.
bool Linked(const TBoard& Board, std::int32_t A, std::int32_t B) {
    const TBoardPoint& point = Board.Points[static_cast<std::size_t>(A)];
    for (std::int32_t k = 0; k < point.NeighbourCount; ++k)
        if (point.Neighbours[static_cast<std::size_t>(k)] == B)
            return true;
    return false;
}

std::int32_t PointOf(const TBoard& Board, const std::string& Vertex) {
    std::int32_t p = -100;
    EXPECT_TRUE(ParseVertex(Board, Vertex, p)) << Vertex;
    return p;
}
} // namespace

TEST(GtpGeometry, EveryShapeIsBuiltAndEveryPointNamedBothWays) {
    struct Case {
        std::string Command;  // the arguments of veltane-geometry
        std::string Reported; // what veltane-geometry answers afterwards
        // 0 means that the count is not checked for this row.
        std::int32_t Points;
        // Letters name at most 25 columns, A to Z without I. That is why 25 columns still have
        // them and 30 do not. Shapes that are not lattices use # and the point's number.
        bool Letters;
    };
    // The counts follow from the shapes: diamond 9 has (81 + 1) / 2 = 41 points, octagon 9 with
    // cut 2 has 81 - 4 x 3 = 69, and facecube 4 has 6 x 16 = 96.
    const Case cases[] = {
        {"normal 9", "normal 9 9", 81, true},         {"normal 25 3", "normal 25 3", 75, true},
        {"normal 30 10", "normal 30 10", 300, false}, {"cylinder 7 5", "cylinder 7 5", 35, true},
        {"torus 9 9", "torus 9 9", 81, true},         {"moebius 8 5", "moebius 8 5", 40, true},
        {"klein 6 6", "klein 6 6", 36, true},         {"diamond 9", "diamond 9", 41, false},
        {"octagon 9 2", "octagon 9 2", 69, false},    {"facecube 4", "facecube 4", 96, false},
        {"edgecube 3", "edgecube 3", 0, false},       {"sphere", "sphere", 60, false},
    };
    // One engine runs through all the rows, so each shape also has to replace the one before it
    // completely.
    TGtpEngine engine = RandomEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        ASSERT_EQ(engine.Execute("veltane-geometry " + c.Command), "=\n\n");
        EXPECT_EQ(engine.Execute("veltane-geometry"), "= " + c.Reported + "\n\n");
        const TBoard& board = engine.Game().Board();
        if (c.Points > 0) {
            EXPECT_EQ(board.PointCount, c.Points);
        }
        EXPECT_EQ(HasLatticeVertices(board), c.Letters);
        for (std::int32_t p = 0; p < board.PointCount; ++p) {
            const std::string name = VertexName(board, p);
            EXPECT_EQ(name[0] == '#', !c.Letters) << name;
            // Starts at a value that is no point, so a parse that reports success without setting
            // it is caught.
            std::int32_t back = -100;
            ASSERT_TRUE(ParseVertex(board, name, back)) << name;
            EXPECT_EQ(back, p);
            std::string number = "#";
            number += std::to_string(p); // not "#" + ...: GCC 12 warns of a false overlap
            // The # form is accepted on lettered boards too, although VertexName does not write it
            // there.
            ASSERT_TRUE(ParseVertex(board, number, back));
            EXPECT_EQ(back, p);
        }
        // Every point takes a stone through play and gives it back through undo.
        for (std::int32_t p = 0; p < board.PointCount; p += 7) {
            // The points are sampled in steps of 7: on 81 points these are 0, 7 and so on up to
            // 77. The undo empties the board again, so no play meets an earlier stone.
            EXPECT_EQ(engine.Execute("play b " + VertexName(board, p)), "=\n\n");
            EXPECT_EQ(engine.Execute("undo"), "=\n\n");
        }
        // Points count from 0, so the number equal to PointCount is the first one that does not
        // exist.
        EXPECT_EQ(engine.Execute("play w #" + std::to_string(board.PointCount)),
                  "? invalid vertex\n\n");
    }
}

TEST(GtpGeometry, LettersFollowTheLatticeAndItsSeams) {
    struct Case {
        std::string Command, A, B; // A and B are neighbours on that shape
    };
    const Case cases[] = {
        {"normal 9", "A1", "A2"},     {"normal 9", "A1", "B1"},  {"normal 9", "J9", "H9"},
        {"cylinder 5 3", "A2", "E2"}, {"torus 5 3", "C1", "C3"}, {"moebius 5 3", "A1", "E3"},
        {"klein 5 4", "A1", "E4"},    {"klein 5 4", "B1", "B4"},
    };
    TGtpEngine engine = RandomEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command + " " + c.A + " " + c.B);
        ASSERT_EQ(engine.Execute("veltane-geometry " + c.Command), "=\n\n");
        // Fetched after the command, so that it refers to the board just built.
        const TBoard& board = engine.Game().Board();
        EXPECT_TRUE(Linked(board, PointOf(board, c.A), PointOf(board, c.B)));
    }
    // On the plain board A1 is the lower left corner and J9 the upper right one.
    ASSERT_EQ(engine.Execute("boardsize 9"), "=\n\n");
    const TBoard& board = engine.Game().Board();
    // A corner of the plain board has two neighbours. The lower-case a1 shows that letters are
    // read in either case.
    EXPECT_EQ(board.Points[static_cast<std::size_t>(PointOf(board, "a1"))].NeighbourCount, 2);
    EXPECT_EQ(board.Points[static_cast<std::size_t>(PointOf(board, "J9"))].NeighbourCount, 2);
    // The plain board has no seam, so the two ends of a row are not linked as they are on the
    // cylinder.
    EXPECT_FALSE(Linked(board, PointOf(board, "A1"), PointOf(board, "J1")));
    EXPECT_EQ(VertexName(board, NoPoint), "pass");
    EXPECT_EQ(VertexName(board, ResignMove), "resign");
}

TEST(GtpGeometry, BadShapesAndSizesAreRefused) {
    struct Case {
        std::string Line, Response;
    };
    // A shape name must match exactly, including its case. Sizes missing or out of range are an
    // unacceptable size, while too many arguments or one that is not a plain number are a syntax
    // error. For octagon 9 the largest cut is (9 - 1) / 2 = 4, so 5 is refused.
    const Case cases[] = {
        {"veltane-geometry cube 3", "? unknown geometry\n\n"},
        {"veltane-geometry Torus 9", "? unknown geometry\n\n"},
        {"veltane-geometry normal 1 5", "? unacceptable size\n\n"},
        {"veltane-geometry normal 101", "? unacceptable size\n\n"},
        {"veltane-geometry normal", "? unacceptable size\n\n"},
        {"veltane-geometry octagon 9", "? unacceptable size\n\n"},
        {"veltane-geometry octagon 9 5", "? unacceptable size\n\n"},
        {"veltane-geometry diamond 101", "? unacceptable size\n\n"},
        {"veltane-geometry facecube 41", "? unacceptable size\n\n"},
        {"veltane-geometry edgecube 1", "? unacceptable size\n\n"},
        {"veltane-geometry sphere 3", "? syntax error\n\n"},
        {"veltane-geometry normal 9 9 9", "? syntax error\n\n"},
        {"veltane-geometry torus 9 x", "? syntax error\n\n"},
        {"veltane-geometry diamond -9", "? syntax error\n\n"},
    };
    TGtpEngine engine = RandomEngine();
    ASSERT_EQ(engine.Execute("veltane-geometry klein 7 6"), "=\n\n");
    // One move on the board makes a silent rebuild visible: the shape would still read klein 7 6,
    // but the move list would be empty.
    ASSERT_EQ(engine.Execute("play b C3"), "=\n\n");
    for (const Case& c : cases)
        EXPECT_EQ(engine.Execute(c.Line), c.Response) << c.Line;
    // A refused shape keeps the board and its game.
    EXPECT_EQ(engine.Execute("veltane-geometry"), "= klein 7 6\n\n");
    EXPECT_EQ(engine.Game().Moves().size(), 1u);
}

TEST(GtpGeometry, ShowboardWritesNumberedLinesOffTheLattice) {
    TGtpEngine engine = RandomEngine();
    ASSERT_EQ(engine.Execute("veltane-geometry diamond 3"), "=\n\n");
    // A diamond of width 3 has (9 + 1) / 2 = 5 points, few enough for a single line of output.
    ASSERT_EQ(engine.Game().Board().PointCount, 5);
    ASSERT_EQ(engine.Execute("play b #2"), "=\n\n");
    // The label gives the number of the first point on its line, so point 2 is the third mark, X
    // for Black.
    EXPECT_EQ(engine.Execute("showboard"), "=\n#0: . . X . .\nstones taken: black 0, white 0\n\n");
}
