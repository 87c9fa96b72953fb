// The review's figures and the hint count in the record: written where known, read back as
// written on every shape, and a record whose figures cannot be used loads its game without them.
#include "RecordsTestSupport.h"
#include "ShapeGames.h"
#include "records/USGF.h"

#include <gtest/gtest.h>

namespace {
const std::string Date = "01/02/03";

// Review figures by position, as long as the board's line, unknown where the record had none.
std::vector<TPositionReview> Padded(std::vector<TPositionReview> Review, const TBoard& Board) {
    Review.resize(static_cast<std::size_t>(Board.RedoLimit) + 1);
    return Review;
}

TEST(RecordReview, FiguresAndHintsComeBackAsWrittenOnEveryShape) {
    for (const TShapeCase& c : ExampleCases()) {
        SCOPED_TRACE(CaseName(c));
        auto board = ShapeGame(c, 3, 40, true);
        TRecordTerms terms;
        terms.Review = SomeReview(*board);
        terms.Hints = 3;
        const std::string text = GameText(*board, Date, terms);
        auto read = StartedBoard(c.Kind, c.Size);
        TRecordTerms back;
        ReadGame(*read, text, back);
        EXPECT_TRUE(back.Ignored.empty());
        ASSERT_EQ(read->RedoLimit, board->RedoLimit);
        EXPECT_EQ(Padded(back.Review, *read), terms.Review);
        EXPECT_EQ(back.Hints, 3);
        // Written again, the record is the same.
        EXPECT_EQ(GameText(*read, Date, back), text);
    }
}

TEST(RecordReview, ARecordWithoutFiguresIsWrittenAsBefore) {
    auto board = ShapeGame(ExampleCases()[0], 5, 30, false);
    TRecordTerms terms;
    terms.Review.assign(static_cast<std::size_t>(board->RedoLimit) + 1, TPositionReview{});
    EXPECT_EQ(GameText(*board, Date, terms), GameText(*board, Date));
    // The figures written: the root holds the first position's, each move's node the next.
    auto square = StartedSquare(9, 9);
    ASSERT_TRUE(Play(*square, TStone::Black, 3, 3));
    ASSERT_TRUE(square->Pass());
    terms.Review = {{true, 0.5, 6.5, NoPoint, 200},
                    {true, 0.625, -0.04, square->PointIndex(5, 5), 1500},
                    {true, 1, 100, square->PointIndex(9, 1), 7}};
    terms.Hints = 0;
    const std::string text = GameText(*square, Date, terms);
    EXPECT_NE(text.find("VEVAL[0.500:6.5:200:]\r\nComment[Saved from"), std::string::npos);
    EXPECT_NE(text.find("Black[cc]VEVAL[0.625:0.0:1500:ee];\r\n"), std::string::npos);
    EXPECT_NE(text.find("White[]VEVAL[1.000:100.0:7:ia])"), std::string::npos);
    EXPECT_EQ(text.find(HintsProperty), std::string::npos);
}

// Each case replaces the first figures of a good record: the game loads whole, and the figures
// are dropped together with one sentence saying so.
TEST(RecordReview, FiguresThatCannotBeUsedAreDroppedAndTheGameLoads) {
    auto board = StartedSquare(9, 9);
    ASSERT_TRUE(Play(*board, TStone::Black, 3, 3));
    ASSERT_TRUE(Play(*board, TStone::White, 7, 7));
    TRecordTerms terms;
    terms.Review = {{true, 0.5, 6.5, NoPoint, 200},
                    {true, 0.25, -3.5, board->PointIndex(5, 5), 300},
                    {true, 0.75, 2.5, NoPoint, 400}};
    const std::string good = GameText(*board, Date, terms);
    const std::string first = "VEVAL[0.250:-3.5:300:ee]";
    ASSERT_NE(good.find(first), std::string::npos);
    const std::vector<std::string> bad = {
        "VEVAL[1.5:0:300:]",         // a win rate above one
        "VEVAL[-0.1:0:300:]",        // below nought
        "VEVAL[0.5:12000:300:]",     // a lead no board has
        "VEVAL[0.5:x:300:]",         // not a number
        "VEVAL[0.5:1:0:]",           // no playouts
        "VEVAL[0.5:1:2.5:]",         // part of a playout
        "VEVAL[0.5:1:300]",          // a field missing
        "VEVAL[0.5:1:300:rr]",       // a point of a larger board
        "VEVAL[0.5:1:300:cc]",       // a point taken
        "VEVAL[0.5:1:300:e]",        // half a point
        "VEVAL[]",                   // empty
        first + "VEVAL[0.5:1:3:]",   // twice in one node
    };
    for (const std::string& replacement : bad) {
        SCOPED_TRACE(replacement);
        std::string text = good;
        text.replace(text.find(first), first.size(), replacement);
        auto read = StartedSquare(9, 9);
        TRecordTerms back;
        ASSERT_NO_THROW(ReadGame(*read, text, back));
        EXPECT_EQ(read->RedoLimit, 2);
        EXPECT_EQ(Diagram(*read), Diagram(*board));
        EXPECT_TRUE(back.Review.empty());
        ASSERT_EQ(back.Ignored.size(), 1u);
        EXPECT_NE(back.Ignored[0].find("review figures"), std::string::npos);
    }
    // A hint count that is not a count is ignored on its own; the figures stay.
    std::string text = good;
    text.insert(text.find("Comment[Saved"), "VHINTS[two]\r\n");
    auto read = StartedSquare(9, 9);
    TRecordTerms back;
    ReadGame(*read, text, back);
    EXPECT_EQ(back.Hints, 0);
    EXPECT_EQ(Padded(back.Review, *read), terms.Review);
    ASSERT_EQ(back.Ignored.size(), 1u);
    EXPECT_NE(back.Ignored[0].find("VHINTS"), std::string::npos);
}
} // namespace
