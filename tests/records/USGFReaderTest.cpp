/*
 * Reads game texts straight from strings and checks the position they lead to. A table of styles,
 * from tidy files to broken ones, is replayed onto a 9 x 9 board and compared stone by stone, with
 * move numbers and the side to move. Single tests then cover captures, coordinates past z or off
 * the board, and the limit of the history. The last ones feed in random damage, which must leave a
 * consistent board, and a board that is not rectangular, which must be refused.
 */
#include "RecordsTestSupport.h"
#include "records/USGF.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Columns and rows count from 1, so the text cc is 3, 3.
struct TStoneSeen {
    int Column, Row;
    TStone Colour;
    int MoveNumber;
};

// Some cases rest on fine points. In SetupRectangle, ab:bc is filled column by column, so 1,2 and
// 1,3 come before 2,2 and 2,3. In SetupStonesKeepTheMove, AE[cc] takes nothing away, and the stone
// at cc stays. In RefusedMovesSkipped, W[cc] falls on a stone and uses up no number, so W[dd] is
// move 2. In ClosingBracketMissing, Black's value swallows W[gg], yet its first two letters are
// still played.
struct TFileCase {
    std::string Name;
    std::string Text;
    std::vector<TStoneSeen> Stones; // every stone on the board afterwards
    // Setup stones take a move number but do not pass the turn: OldStyleNames adds a black stone
    // after White's move and still expects Black to play.
    TStone ToMove;
};

constexpr TStone B = TStone::Black;
constexpr TStone W = TStone::White;

// Files in the styles other programs write, read onto a 9 x 9 board.
const std::vector<TFileCase> FileCases = {
    {"WholeGameOnOneLine",
     "(;GM[1]FF[4]SZ[9];B[ee];W[cc];B[gg];W[cg])",
     {{5, 5, B, 1}, {3, 3, W, 2}, {7, 7, B, 3}, {3, 7, W, 4}},
     B},
    {"OneNodePerLineWithComments",
     "(;GM[1]FF[4]SZ[9]\nPB[Anon]PW[Bob]BR[3d]WR[2k]DT[2024-01-01]RE[W+R]\n"
     "C[Black should play B[dd\\] here, W[ee\\] there]\n;B[cc]BL[30]C[a \\\\ good move]\n"
     ";W[gg]WL[20]\n)\n",
     {{3, 3, B, 1}, {7, 7, W, 2}},
     B},
    {"CarriageReturnLineEnds",
     "(;SZ[9]\r\n;B[aa]\r\n;W[bb]\r\n)\r\n",
     {{1, 1, B, 1}, {2, 2, W, 2}},
     B},
    {"OldStyleNames",
     "(;SiZe[9];Black[cc];White[gg];AddBlack[ee])",
     {{3, 3, B, 1}, {7, 7, W, 2}, {5, 5, B, 3}},
     B},
    {"SpacesBetweenTokens",
     "( ; B [cc] ; W\t[gg]\n ; B\n[ee] )",
     {{3, 3, B, 1}, {7, 7, W, 2}, {5, 5, B, 3}},
     W},
    {"FirstVariationOnly",
     "(;B[aa](;W[bb](;B[cc])(;B[dd]))(;W[ee];B[ff]))",
     {{1, 1, B, 1}, {2, 2, W, 2}, {3, 3, B, 3}},
     W},
    {"SecondGameOfCollectionIgnored",
     "(;B[aa];W[bb])(;B[cc];W[dd])",
     {{1, 1, B, 1}, {2, 2, W, 2}},
     B},
    // A pass takes a move number, as players count passes.
    {"EmptyValueIsAPass", "(;B[cc];W[];B[dd])", {{3, 3, B, 1}, {4, 4, B, 3}}, W},
    {"TtIsAPassOnSmallBoards", "(;B[cc];W[tt];B[dd];W[tt])", {{3, 3, B, 1}, {4, 4, B, 3}}, B},
    {"SetupStonesKeepTheMove",
     "(;AB[cc][gc]\n[cg]AW[gg]AE[cc]PL[W];W[ee])",
     {{3, 3, B, 1}, {7, 3, B, 2}, {3, 7, B, 3}, {7, 7, W, 4}, {5, 5, W, 5}},
     B},
    {"SetupRectangle", "(;AB[ab:bc])", {{1, 2, B, 1}, {1, 3, B, 2}, {2, 2, B, 3}, {2, 3, B, 4}}, B},
    {"RefusedMovesSkipped",
     "(;B[cc];W[cc];W[dd];B[aa];B[ab];B[ba];W[])",
     {{3, 3, B, 1}, {4, 4, W, 2}, {1, 1, B, 3}, {1, 2, B, 4}, {2, 1, B, 5}},
     B},
    {"MovePropertyWithoutValueIgnored", "(;B;W[cc];B [dd])", {{3, 3, W, 1}, {4, 4, B, 2}}, W},
    {"HeaderBeforeTheGameTree", "From: B[aa]\n\n(;B[cc])", {{3, 3, B, 1}}, W},
    // Cut off and broken files: what stands before the damage is played.
    {"CutOffInsideValue", "(;B[cc];W[gg];B[e", {{3, 3, B, 1}, {7, 7, W, 2}}, B},
    {"CutOffAfterNode", "(;B[cc];W[gg];", {{3, 3, B, 1}, {7, 7, W, 2}}, B},
    {"ClosingBracketMissing", "(;B[cc;W[gg])", {{3, 3, B, 1}}, W},
    {"StrayClosingBrackets",
     "(;B[cc]];W[gg]]];B[ee])",
     {{3, 3, B, 1}, {7, 7, W, 2}, {5, 5, B, 3}},
     W},
    {"OneByteValue", "(;B[c];W[gg])", {{7, 7, W, 1}}, B},
    {"Empty", "", {}, B},
    {"NoGameTree", ";B[cc];W[gg]", {{3, 3, B, 1}, {7, 7, W, 2}}, B},
    {"BinaryGarbage", std::string("(;\0\x01\xff\x80]B[cc]\x1b;\xfe[W[gg]", 21), {{3, 3, B, 1}}, W},
};

void PrintTo(const TFileCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ReadGameFiles : public testing::TestWithParam<TFileCase> {};

TEST_P(ReadGameFiles, ReplayToTheRightPosition) {
    const TFileCase& c = GetParam();
    auto board = StartedSquare(9, 9);
    ReadGame(*board, c.Text);
    int stones = 0;
    // This loop finds missing or wrong stones only. Stones that should not be there are caught by
    // the count below, which is why Stones has to list the whole board.
    for (const TStoneSeen& s : c.Stones) {
        EXPECT_EQ(StoneAt(*board, s.Column, s.Row), s.Colour) << s.Column << "," << s.Row;
        EXPECT_EQ(MoveNumberAt(*board, s.Column, s.Row), s.MoveNumber) << s.Column << "," << s.Row;
    }
    for (const std::string& row : Diagram(*board))
        stones += static_cast<int>(
            std::count_if(row.begin(), row.end(), [](char ch) { return ch != '.'; }));
    EXPECT_EQ(stones, static_cast<int>(c.Stones.size()));
    EXPECT_EQ(board->Position().ToMove, c.ToMove);
    // Reading leaves the game at its end, with no moves waiting to be redone.
    EXPECT_EQ(board->RedoLimit, board->Current);
}

INSTANTIATE_TEST_SUITE_P(Styles, ReadGameFiles, testing::ValuesIn(FileCases),
                         [](const auto& Info) { return Info.param.Name; });

// . X . .
// X O X .    White's stone at b2 is captured by Black's fourth stone; moves on one line are
// . X . .    played in file order, so the capture happens and White's last move stands.
TEST(ReadGame, MovesOnOneLineArePlayedInFileOrder) {
    auto board = StartedSquare(4, 4);
    // Black's ba, ab, cb and bc are the four neighbours of bb, and bc takes the last liberty.
    // Playing all Black's moves before White's would leave bb refused from the start, with no
    // captive.
    ReadGame(*board, "(;B[ba];W[bb];B[ab];W[dd];B[cb];W[cd];B[bc];W[bb])");
    EXPECT_EQ(Diagram(*board), (std::vector<std::string>{".X..", "X.X.", ".X..", "..OO"}));
    // Captives is indexed by the colour of the stones taken, not by the side that took them.
    EXPECT_EQ(board->Position().Captives[TStone::White], 1);
    EXPECT_EQ(board->Current, 7); // White's retake at b2 is suicide and refused
}

TEST(ReadGame, UpperCaseLettersAreColumnsPast26) {
    auto board = StartedSquare(60, 60);
    // Small letters are 1 to 26 and capitals 27 to 52, so Zz is column 52, row 26. The byte after
    // z, {, also means 27, so Aa and {b land in the same column.
    ReadGame(*board, "(;B[Aa];W[Zz];B[{b])");
    EXPECT_EQ(StoneAt(*board, 27, 1), TStone::Black);
    EXPECT_EQ(StoneAt(*board, 52, 26), TStone::White);
    EXPECT_EQ(StoneAt(*board, 27, 2), TStone::Black);
}

TEST(ReadGame, TtIsAMoveOnLargerBoards) {
    auto board = StartedSquare(20, 20);
    ReadGame(*board, "(;B[tt])");
    EXPECT_EQ(StoneAt(*board, 20, 20), TStone::Black);
    // If t had wrapped round as on a 19-wide board, the stone would be here.
    EXPECT_EQ(StoneAt(*board, 1, 1), TStone::Empty);
}

TEST(ReadGame, CoordinatesOutsideTheBoardWrap) {
    auto board = StartedSquare(9, 9);
    // The backquote is the byte just before a, so it reads as 0 and wraps back to column 9.
    ReadGame(*board, "(;B[jj];W[`a])"); // column 10, row 10; column 0, row 1
    EXPECT_EQ(StoneAt(*board, 1, 1), TStone::Black);
    EXPECT_EQ(StoneAt(*board, 9, 1), TStone::White);
}

TEST(ReadGame, CoordinatesWrapWithTheTwistOfTheGeometry) {
    // Column 10 of a 9-wide board is column 1 again, upside down on the twisted boards.
    const std::map<TKind, int> rowOfColumn1 = {
        {KindNormal, 2}, {KindCylinder, 2}, {KindTorus, 2}, {KindMoebius, 8}, {KindKlein, 8}};
    // The text jb is column 10, row 2. A twist turns row r of 9 into 10 - r, so Black lands on row
    // 8 there and on row 2 elsewhere. The middle row, 5, would map to itself and show no
    // difference.
    for (const TKind kind : RectangularKindList()) {
        auto board = StartedBoard(kind, 9, 9);
        ReadGame(*board, "(;B[jb])");
        // Using at makes a kind that is absent from the table throw, where operator[] would
        // quietly give row 0.
        EXPECT_EQ(StoneAt(*board, 1, rowOfColumn1.at(kind)), TStone::Black)
            << GeometryOf(kind).Name;
        EXPECT_EQ(board->Current, 1);
    }
}

TEST(ReadGame, MovesBeyondTheHistoryLimitAreRefused) {
    // A long random game on a small board, written out to the last slot of the history,
    // then more moves on every empty point.
    std::mt19937 random(4);
    auto source = StartedSquare(7, 7);
    std::string text = "(";
    std::uniform_int_distribution<int> place(1, 7);
    // The bound on tries ends the loop if the history stops filling, and the ASSERT below then
    // reports it.
    for (long tries = 0; source->Current < MaxHistory && tries < 10000000; ++tries) {
        const TStone colour = random() % 2 ? B : W;
        const int c = place(random), r = place(random);
        // Only accepted moves are written out, so the text holds exactly MaxHistory moves that can
        // be replayed.
        if (Play(*source, colour, c, r))
            text += std::string(colour == B ? ";B[" : ";W[") + Coordinates(c, r) + "]";
    }
    ASSERT_EQ(source->Current, MaxHistory);
    // Both colours are added on each empty point, so if one of them were suicide there, the other
    // may still be a legal move that only the limit refuses.
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 7; ++r)
            if (StoneAt(*source, c, r) == TStone::Empty)
                text += ";B[" + Coordinates(c, r) + "];W[" + Coordinates(c, r) + "]";
    text += ")";

    auto board = StartedSquare(7, 7);
    ReadGame(*board, text);
    EXPECT_EQ(board->Current, MaxHistory);
    EXPECT_EQ(board->RedoLimit, MaxHistory);
    // Equal diagrams show that the extra moves changed nothing, neither by adding stones nor by
    // capturing any.
    EXPECT_EQ(Diagram(*board), Diagram(*source));
    EXPECT_EQ(board->Position().Captives, source->Position().Captives);
}

TEST(ReadGame, RandomDamageNeverBreaksTheBoard) {
    std::mt19937 random(10);
    auto source = StartedSquare(13, 13);
    PlayRandomGame(*source, random, 120, false, false);
    const std::string good = GameText(*source, "today");
    // The remainder by 4 gives each kind of damage 100 of the 400 trials, and the fixed seed makes
    // a failing trial repeatable.
    for (int trial = 0; trial < 400; ++trial) {
        std::string text = good;
        switch (trial % 4) {
        case 0: // cut off
            // The remainder is below the old size, so at least one byte is always lost and the
            // text may become empty.
            text.resize(random() % text.size());
            break;
        case 1: // bytes replaced
            for (int k = 0; k < 8; ++k)
                text[random() % text.size()] = static_cast<char>(random());
            break;
        case 2: // structural characters sprinkled in
            // The index picks one of six characters, the brackets, the semicolon and the
            // backslash, which are the ones that steer the parser.
            for (int k = 0; k < 8; ++k)
                text.insert(random() % text.size(), 1, "()[];\\"[random() % 6]);
            break;
        default: // pure noise
            text.assign(random() % 400, ' ');
            for (char& ch : text)
                ch = static_cast<char>(random());
        }
        auto board = StartedSquare(13, 13);
        // Nothing is caught here, so an exception from damaged text fails the test.
        ReadGame(*board, text);
        ASSERT_EQ(board->RedoLimit, board->Current);
        for (int k = 0; k < board->PointCount; ++k) {
            const auto p = static_cast<std::size_t>(k);
            const int number = board->Position().MoveNumbers[p];
            // A point has a move number exactly when it holds a stone, so a capture has to clear
            // both.
            ASSERT_EQ(board->Position().Colours[p] == TStone::Empty, number == 0);
            ASSERT_LE(number, board->Current);
        }
    }
}

TEST(ReadGame, RefusesBoardsThatAreNotRectangularBeforeAnyChange) {
    auto board = NewBoard<TGridGraph>(5, 5);
    // White is to move so that a reader which started a new game with Black before refusing would
    // be noticed.
    board->NewGame(TStone::White);
    EXPECT_THROW(ReadGame(*board, "(;B[aa])"), ESGFError);
    EXPECT_EQ(board->Current, 0);
    EXPECT_EQ(board->Position().ToMove, TStone::White);
    EXPECT_EQ(board->Position().Colours[0], TStone::Empty);
}

} // namespace
