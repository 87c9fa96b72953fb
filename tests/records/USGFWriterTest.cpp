/*
 * Pins the text GameText writes for a board, down to its CRLF line ends. Most tests play a few
 * chosen moves and compare the whole text, or the part after the root node that MoveLines cuts
 * out. The capture and pass tests also load the text into a fresh board with ReadGame, to see
 * which game comes back. A run of random games is compared with PlainGameText, a second writer
 * from the test support.
 */
#include "RecordsTestSupport.h"
#include "records/USGF.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

namespace {

const std::string Date = "01/02/03";

// The lines after the "Saved from" comment: the moves and the closing bracket.
std::string MoveLines(const std::string& Text) {
    // The text must have been written with this file's Date, or the comment is not found.
    const std::string saved = "Comment[Saved from Veltane on " + Date + "]\r\n";
    return Text.substr(Text.find(saved) + saved.size());
}

TEST(GameText, ThreeMoveGameIsTheNineLines) {
    auto board = StartedSquare(19, 19);
    // Coordinates count from 1 and are written column first, with 1 as a: 4 becomes d and 16
    // becomes p.
    ASSERT_TRUE(Play(*board, TStone::Black, 4, 4));
    ASSERT_TRUE(Play(*board, TStone::White, 16, 16));
    ASSERT_TRUE(Play(*board, TStone::Black, 4, 16));
    // The semicolon that opens a move's node ends the line before it, and the closing bracket
    // joins the last move.
    EXPECT_EQ(GameText(*board, Date), "(\r\n"
                                      ";\r\n"
                                      "Comment[Virtual go boards with weird shapes]\r\n"
                                      "SiZe[19]\r\n"
                                      "Comment[Saved from Veltane on 01/02/03]\r\n"
                                      ";\r\n"
                                      "Black[dd];\r\n"
                                      "White[pp];\r\n"
                                      "Black[dp])\r\n");
}

TEST(GameText, GameWithoutMovesClosesOnItsOwnLine) {
    auto board = StartedSquare(9, 9);
    // With no move to follow, the semicolon after the root is left out as well.
    EXPECT_EQ(GameText(*board, Date),
              "(\r\n;\r\nComment[Virtual go boards with weird shapes]\r\n"
              "SiZe[9]\r\nComment[Saved from Veltane on 01/02/03]\r\n)\r\n");
}

TEST(GameText, NonSquareBoardNamesItsActualSize) {
    auto board = StartedSquare(9, 13);
    ASSERT_TRUE(Play(*board, TStone::Black, 9, 13));
    // SiZe holds one number, the longer side, here 13. The true 9 by 13 is kept in a comment.
    EXPECT_EQ(GameText(*board, Date), "(\r\n;\r\nComment[Virtual go boards with weird shapes]\r\n"
                                      "SiZe[13]\r\nComment[Actual board size: 9 by 13]\r\n"
                                      "Comment[Saved from Veltane on 01/02/03]\r\n"
                                      ";\r\nBlack[im])\r\n");
}

TEST(GameText, UndoneMovesThatCanBeRedoneAreWritten) {
    auto board = StartedSquare(9, 9);
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(Play(*board, i % 2 ? TStone::Black : TStone::White, i, 1));
    // Stepping Current back from 5 to 3 leaves the redo limit at 5, and the writer goes up to that
    // limit.
    board->Current -= 2;
    EXPECT_EQ(MoveLines(GameText(*board, Date)),
              ";\r\nBlack[aa];\r\nWhite[ba];\r\nBlack[ca];\r\nWhite[da];\r\nBlack[ea])\r\n");
}

// . X .      Black's stone at b1 is taken by White's fourth stone; the removal by kill
// X O X      mode afterwards writes nothing.
// . X .
TEST(GameText, CapturedStonesAreWrittenAndKillRemovalsAreNot) {
    auto board = StartedSquare(5, 5);
    ASSERT_TRUE(Play(*board, TStone::Black, 2, 1));
    ASSERT_TRUE(Play(*board, TStone::White, 1, 1));
    ASSERT_TRUE(Play(*board, TStone::Black, 5, 5));
    ASSERT_TRUE(Play(*board, TStone::White, 3, 1));
    ASSERT_TRUE(Play(*board, TStone::Black, 4, 4));
    ASSERT_TRUE(Play(*board, TStone::White, 2, 2)); // takes b1
    ASSERT_EQ(StoneAt(*board, 2, 1), TStone::Empty);
    // The kill takes d4 off the board but leaves Black[dd] in the text, with no trace of the
    // removal.
    ASSERT_TRUE(Kill(*board, 4, 4));
    ASSERT_TRUE(Play(*board, TStone::Black, 3, 3));
    const std::string text = GameText(*board, Date);
    EXPECT_EQ(MoveLines(text),
              ";\r\nBlack[ba];\r\nWhite[aa];\r\nBlack[ee];\r\nWhite[ca];\r\nBlack[dd];\r\n"
              "White[bb];\r\nBlack[cc])\r\n");

    auto loaded = StartedSquare(5, 5);
    ReadGame(*loaded, text);
    // Loading replays the moves alone: b1 is captured again, while the killed stone at d4 is back.
    EXPECT_EQ(Diagram(*loaded),
              (std::vector<std::string>{"O.O..", ".O...", "..X..", "...X.", "....X"}));
    // The one captive is b1; the kill is not in the record and so adds nothing.
    EXPECT_EQ(loaded->Position().Captives[TStone::Black], 1);
}

TEST(GameText, ColumnsPastZAreSingleBytes) {
    auto board = StartedSquare(30, 100);
    ASSERT_TRUE(Play(*board, TStone::Black, 27, 1));
    ASSERT_TRUE(Play(*board, TStone::White, 28, 2));
    ASSERT_TRUE(Play(*board, TStone::Black, 29, 3));
    ASSERT_TRUE(Play(*board, TStone::White, 30, 100));
    const std::string text = GameText(*board, Date);
    // The byte is 'a' plus the coordinate less one: column 27 is 97 + 26 = 123, the brace, and row
    // 100 is 97 + 99 = 196, the byte C4.
    EXPECT_EQ(MoveLines(text), ";\r\nBlack[{a];\r\nWhite[|b];\r\n"
                               "Black[}c];\r\nWhite[~\xC4])\r\n");
}

TEST(GameText, EqualsThePlainSearchOnRandomGames) {
    // The fixed seed gives the same games on each run, so a mismatch can be repeated.
    std::mt19937 random(6);
    for (const TKind kind : RectangularKindList())
        for (int game = 0; game < 40; ++game) {
            // Sides run from 2 to 13, so narrow and non-square boards come up too.
            const int columns = 2 + static_cast<int>(random() % 12);
            const int rows = 2 + static_cast<int>(random() % 12);
            auto board = StartedBoard(kind, columns, rows);
            PlayRandomGame(*board, random, 20 + static_cast<int>(random() % 200), true, true);
            ASSERT_EQ(GameText(*board, Date), PlainGameText(*board, Date))
                << GeometryOf(kind).Name << " " << columns << "x" << rows << " game " << game;
        }
}

TEST(GameText, RefusesBoardsThatAreNotRectangular) {
    auto board = NewBoard<TGridGraph>(5, 5);
    board->NewGame(TStone::Black);
    EXPECT_THROW(GameText(*board, Date), ESGFError);
}

TEST(ShortDate, GivesTodaysDate) {
    const std::string date = ShortDate();
    EXPECT_FALSE(date.empty());
    // The date is written inside a Comment property, where a closing bracket would end the value
    // early and a line break would split the line.
    EXPECT_EQ(date.find_first_of("[]\r\n"), std::string::npos);
}

} // namespace

TEST(GameText, PassesAreWrittenAsMovesWithoutAPointAndReadBackAsSteps) {
    auto board = StartedSquare(9, 9);
    ASSERT_TRUE(Play(*board, TStone::Black, 3, 3));
    ASSERT_TRUE(board->Pass()); // White passes
    board->AcceptStep();
    ASSERT_TRUE(Play(*board, TStone::Black, 4, 4));
    // Two passes in a row stay two steps, giving five in all: move, pass, move, pass, pass.
    ASSERT_TRUE(board->Pass());
    ASSERT_TRUE(board->Pass());
    board->AcceptStep();
    const std::string text = GameText(*board, "01/02/03");
    EXPECT_NE(text.find(";\r\nBlack[cc];\r\nWhite[];\r\nBlack[dd];\r\nWhite[];\r\nBlack[])"),
              std::string::npos)
        << text;
    auto again = StartedSquare(9, 9);
    ReadGame(*again, text);
    ASSERT_EQ(again->Current, 5);
    // A pass must come back as a pass at the same step, not be skipped or merged with its
    // neighbour.
    for (std::int32_t step = 1; step <= 5; ++step)
        EXPECT_EQ(again->IsPass(step), board->IsPass(step)) << step;
    // Black made the fifth step, a pass, and the turn still goes over to White.
    EXPECT_EQ(again->Position().ToMove, TStone::White);
    EXPECT_EQ(GameText(*again, "01/02/03"), text);
}
