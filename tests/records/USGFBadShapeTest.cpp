// Records that name their shape badly, place stones off it or end early: a clear message and
// the board as it was, or, for a file cut off, the moves that stand before the cut.
#include "RecordsTestSupport.h"
#include "ShapeGames.h"
#include "records/USGF.h"

#include <gtest/gtest.h>

namespace {

// One text that must be refused. It can fail on its own, or because the shape it names, though
// valid, is not the shape of Board.
struct TBadCase {
    std::string Name;
    TShapeCase Board; // the board the text is read onto
    std::string Text;
    std::string Message; // a part of the message
};

// The four sizes run width, height, cube side and octagon cut, and a shape uses just the ones its
// name shows. Octagon9 is therefore octagon:9:2, and its 19 and 6 play no part.
const TShapeCase Torus19{KindTorus, Sizes(19, 19, 6, 5)};
const TShapeCase Octagon9{KindOctagon, Sizes(9, 19, 6, 2)};
const TShapeCase FaceCube6{KindFaceCube, Sizes(19, 19, 6, 5)};
const TShapeCase Sphere{KindSphere, TBoardSize{}};

// Cases with a good move before the bad one, such as B[aa];W[ta], show that the good move is not
// left on the board. Once a file names its shape, column t (20) is off a 19-wide torus instead of
// wrapping. On the octagon with cut 2, aa and ab lie in the cut corner, so the rectangle cc:aa
// fails too. Cube points take three letters, face, column and row: g is 7, past six faces and past
// side 6. Sphere points are ring and place.
const std::vector<TBadCase> BadCases = {
    {"UnknownShape", Torus19, "(;VSHAPE[hexagon:9];B[aa])",
     "board Veltane does not know: \"hexagon:9\""},
    {"EmptyShape", Torus19, "(;VSHAPE[])", "does not know"},
    {"SideTooLong", Torus19, "(;VSHAPE[torus:19:101])", "sizes Veltane does not offer"},
    {"SideTooShort", Torus19, "(;VSHAPE[torus:1:19])", "sizes Veltane does not offer"},
    {"SideNotDigits", Torus19, "(;VSHAPE[torus:19:1x])", "sizes Veltane does not offer"},
    {"SideTooLargeForDigits", Torus19, "(;VSHAPE[torus:19:99999999999999])", "does not offer"},
    {"CutTooLarge", Octagon9, "(;VSHAPE[octagon:9:5])", "does not offer"},
    {"CubeTooLarge", FaceCube6, "(;VSHAPE[facecube:41])", "does not offer"},
    {"SizeMissing", Torus19, "(;VSHAPE[torus:19])", "writes that board as \"torus:WIDTH:HEIGHT\""},
    {"SizeTooMany", Sphere, "(;VSHAPE[sphere:60])", "writes that board as \"sphere\""},
    {"OctagonWithoutCut", Octagon9, "(;VSHAPE[octagon:9])", "\"octagon:WIDTH:CUT\""},
    {"RepeatedDifferently", Torus19, "(;VSHAPE[torus:19:19]VSHAPE[klein:19:19])",
     "twice, differently"},
    {"RepeatedInALaterNode", Torus19, "(;VSHAPE[torus:19:19];B[aa];VSHAPE[torus:19:13])",
     "\"torus:19:19\" and \"torus:19:13\""},
    {"AnotherShape", Torus19, "(;VSHAPE[klein:19:19];B[aa])", "another board (klein:19:19)"},
    {"AnotherSize", Torus19, "(;VSHAPE[torus:19:13];B[aa])", "than this one (torus:19:19)"},
    {"OffTheTorus", Torus19, "(;VSHAPE[torus:19:19];B[aa];W[ta])", "off the board: \"W[ta]\""},
    {"OffTheOctagonCorner", Octagon9, "(;VSHAPE[octagon:9:2];B[ee];W[ab])", "\"W[ab]\""},
    {"OffTheOctagonWithoutShape", Octagon9, "(;B[ee];W[ii])", "\"W[ii]\""},
    {"OctagonRectangleOverACorner", Octagon9, "(;AB[cc:aa])", "\"AB[cc:aa]\""},
    {"OneByteOnTheOctagon", Octagon9, "(;B[e])", "\"B[e]\""},
    {"CubeFaceSeven", FaceCube6, "(;VSHAPE[facecube:6];B[aaa];W[gaa])", "\"W[gaa]\""},
    {"CubeColumnSeven", FaceCube6, "(;B[aga])", "\"B[aga]\""},
    {"CubeTwoLetters", FaceCube6, "(;B[aa])", "\"B[aa]\""},
    {"CubeRectangle", FaceCube6, "(;AB[aaa:abb])", "\"AB[aaa:abb]\""},
    {"CubeTtIsNoPass", FaceCube6, "(;B[tt])", "\"B[tt]\""},
    {"SphereRingNine", Sphere, "(;VSHAPE[sphere];B[aa];W[ia])", "\"W[ia]\""},
    {"SpherePlaceSixOfRingOne", Sphere, "(;W[af])", "\"W[af]\""},
    {"BinaryValueShown", Sphere, std::string("(;B[\x01\xff])", 9), "\"B[??]\""},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TBadCase. Without it a failure would print the bytes of the struct.
void PrintTo(const TBadCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class BadShapeRecords : public testing::TestWithParam<TBadCase> {};

TEST_P(BadShapeRecords, AreRefusedWithAMessageAndTheBoardUnchanged) {
    const TBadCase& c = GetParam();
    auto board = StartedBoard(c.Board.Kind, c.Board.Size);
    try {
        ReadGame(*board, c.Text);
        // FAIL also returns from the test, so the checks of the board below run only after a
        // refusal.
        FAIL() << "read without complaint";
    } catch (const ESGFError& error) {
        EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
    }
    // Current and RedoLimit are both checked, since a reader that played moves and then stepped
    // back could leave them to be redone.
    EXPECT_EQ(board->Current, 0);
    EXPECT_EQ(board->RedoLimit, 0);
    EXPECT_EQ(board->Position().ToMove, TStone::Black);
    // Points are visited by index, not by column and row, so one loop serves the octagon, the
    // cubes and the sphere.
    for (std::int32_t p = 0; p < board->PointCount; ++p)
        ASSERT_EQ(board->Position().Colours[static_cast<std::size_t>(p)], TStone::Empty);
}

// The case name becomes part of the test name, so it has to be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadShapeRecords, testing::ValuesIn(BadCases),
                         [](const auto& Info) { return Info.param.Name; });

TEST(RecordBoard, NamesTheShapeAndItsSizesOnlyInTheFieldsTheShapeShows) {
    const TRecordBoard octagon = ReadRecordBoard("(;SZ[13]VSHAPE[octagon:13:4])");
    EXPECT_TRUE(octagon.NamesKind);
    EXPECT_EQ(octagon.Kind, KindOctagon);
    EXPECT_TRUE(octagon.NamesSize);
    EXPECT_EQ(octagon.Size.Width, 13);
    EXPECT_EQ(octagon.Size.Cut, 4);
    // An octagon's text gives no height, so that field keeps the default of TBoardSize.
    EXPECT_EQ(octagon.Size.Height, TBoardSize{}.Height);
    const TRecordBoard sphere = ReadRecordBoard("(;VSHAPE[sphere]VSHAPE[sphere])");
    EXPECT_EQ(sphere.Kind, KindSphere);
    const TRecordBoard plain = ReadRecordBoard("(;SZ[13])");
    EXPECT_FALSE(plain.NamesKind);
    // SZ alone gives a width but names no kind, which leaves NamesKind false.
    EXPECT_EQ(plain.Size.Width, 13);
    EXPECT_THROW(ReadRecordBoard("(;VSHAPE[edgecube:1])"), ESGFError);
}

struct TGoodCase {
    std::string Name;
    TShapeCase Board;
    std::string Text;
    std::int32_t Current;
    TStone ToMove;
};

// Current counts steps, not stones: the rectangle cc:dd covers four points, yet with W[ee] after
// it the count is 2. The last case names no shape, so column 20 still wraps round the 19-wide
// torus.
const std::vector<TGoodCase> GoodCases = {
    {"ShapeRepeatedAlike", Torus19, "(;VSHAPE[torus:19:19]VSHAPE[torus:19:19];B[aa])", 1,
     TStone::White},
    // A pass is a step of its own.
    {"EmptyValueIsAPassOnACube", FaceCube6, "(;B[aaa];W[];B[abb])", 3, TStone::White},
    {"TtIsAPassOnASmallOctagon", Octagon9, "(;B[ee];W[tt])", 2, TStone::Black},
    {"OctagonRectangleInside", Octagon9, "(;AB[cc:dd];W[ee])", 2, TStone::Black},
    {"TwoLettersOnTheSphere", Sphere, "(;B[ab])", 1, TStone::White},
    {"WrappingStillOnPlainFiles", Torus19, "(;B[ta])", 1, TStone::White},
};

TEST(ShapeRecords, PassesSetupAndRepeatsAlikeAreRead) {
    // A plain loop has no test name for each case, so every check adds the case's name to its
    // message.
    for (const TGoodCase& c : GoodCases) {
        auto board = StartedBoard(c.Board.Kind, c.Board.Size);
        ReadGame(*board, c.Text);
        EXPECT_EQ(board->Current, c.Current) << c.Name;
        EXPECT_EQ(board->Position().ToMove, c.ToMove) << c.Name;
    }
}

// A file cut off anywhere reads without complaint up to the cut: the game stands at a position
// of the whole file's line.
TEST(ShapeRecords, CutOffFilesPlayTheMovesBeforeTheCut) {
    for (const TShapeCase& c :
         {Octagon9, FaceCube6, Sphere, TShapeCase{KindEdgeCube, Sizes(19, 19, 40, 5)}}) {
        auto whole = StartedBoard(c.Kind, c.Size);
        // The fixed seed gives the same game on each run, so a cut length reported by a failure
        // can be tried again.
        std::mt19937 random(8);
        PlayShapeGame(*whole, random, 40, false);
        const std::string text = GameText(*whole, "today");
        auto board = StartedBoard(c.Kind, c.Size);
        // Lengths run from the empty text to the text without its last byte, so cuts fall inside
        // names, values and the header as well as between moves.
        for (std::size_t length = 0; length < text.size(); ++length) {
            // The board is reused, so each cut begins with a new game and not on the position the
            // last one left.
            board->NewGame(TStone::Black);
            ASSERT_NO_THROW(ReadGame(*board, text.substr(0, length))) << CaseName(c) << length;
            // Current is the index into the whole game's History just below, so this has to stop
            // the test before a larger value is used there.
            ASSERT_LE(board->Current, whole->Current);
            ASSERT_EQ(board->Position().Colours,
                      whole->History[static_cast<std::size_t>(board->Current)]->Colours)
                << CaseName(c) << " cut at " << length;
        }
    }
}

} // namespace
